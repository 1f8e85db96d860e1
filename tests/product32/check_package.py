#!/usr/bin/env python3
"""Checks the release ZIP: the three files under one folder, the program the
same bytes as the build's, the two texts readable by Windows editors, and
SHA256SUMS beside the ZIP; the read-me names the directory's lists with the
states that its catalogue gives, and no other state.
Usage: PYTHONPATH=tools check_package.py ZIP PROGRAM.exe"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

from directory.catalogue import read_catalogue, state_in_czech

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)


def check_windows_text(name, data, bom):
    check(data.startswith(b"\xef\xbb\xbf") == bom, f"{name}: byte order mark {'present' if bom else 'absent'}")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as error:
        check(False, f"{name}: valid UTF-8 ({error})")
        return ""
    check(text.count("\n") > 0 and text.count("\n") == text.count("\r\n"), f"{name}: every line ends in CRLF")
    return text


def check_sums(zip_path, folder):
    """SHA256SUMS checks, the way the read-me tells a user, the download and
    the program unpacked from it."""
    sums = os.path.join(os.path.dirname(zip_path), "SHA256SUMS")
    check(os.path.isfile(sums), "SHA256SUMS beside the ZIP")
    if not os.path.isfile(sums):
        return
    with tempfile.TemporaryDirectory() as download:
        shutil.copy(zip_path, download)
        shutil.copy(sums, download)
        with zipfile.ZipFile(zip_path) as package:
            package.extractall(download)
        result = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=download,
                                capture_output=True, text=True)
    check(result.returncode == 0, f"sha256sum --check SHA256SUMS: {result.stdout}{result.stderr}")
    checked = [line.rsplit(": ", 1)[0] for line in result.stdout.splitlines()]
    check(checked == [os.path.basename(zip_path), folder + "orvenda.exe"],
          f"SHA256SUMS holds the ZIP and the program: {checked}")


def main():
    zip_path, program_path = sys.argv[1], sys.argv[2]
    folder = "orvenda-1.0.0-win32/"
    with zipfile.ZipFile(zip_path) as package:
        names = sorted(info.filename for info in package.infolist() if not info.is_dir())
        check(names == [folder + "CTIMNE.txt", folder + "LICENSE.txt", folder + "orvenda.exe"],
              f"files in the package: {names}")
        files = {name[len(folder):]: package.read(name) for name in names if name.startswith(folder)}

    with open(program_path, "rb") as program:
        check(files.get("orvenda.exe") == program.read(), "orvenda.exe is the 32-bit build's program")

    readme = check_windows_text("CTIMNE.txt", files.get("CTIMNE.txt", b""), bom=True)
    # What the read-me owes its reader: the lists with their states as the
    # catalogue gives them (and no other state), the attribution that
    # CC BY 4.0 asks for, and the licence.
    lists = read_catalogue().lists
    flat = " ".join(readme.split())
    for source in lists:
        needed = f"{source.operator}: {source.what_cs} (stav {state_in_czech(source.state)})"
        check(needed in flat, f"CTIMNE.txt names {needed!r}")
    states = {"stav " + state_in_czech(source.state) for source in lists}
    stale = sorted(set(re.findall(r"stav (?:roku )?\w+(?: [0-9]{4})?", flat)) - states)
    check(not stale, f"CTIMNE.txt names only the catalogue's states, not {stale}")
    for needed in ["CC BY 4.0", "https://creativecommons.org/licenses/by/4.0/", "MIT",
                   "LICENSE.txt"]:
        check(needed in readme, f"CTIMNE.txt names {needed!r}")

    licence = check_windows_text("LICENSE.txt", files.get("LICENSE.txt", b""), bom=False)
    check(licence.startswith("MIT License"), "LICENSE.txt is the MIT licence")

    check_sums(zip_path, folder)

    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
