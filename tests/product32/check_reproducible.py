#!/usr/bin/env python3
"""Builds the 32-bit program and the release package a second time and
compares them, byte for byte, with the first build's. The second build works
on a copy of the sources in another folder, later, under another umask,
locale and time zone, so that anything a build takes from its path, its clock
or its environment shows. A difference is named by its first offset and the
PE field or ZIP structure there.

Usage: check_reproducible.py SOURCE_DIR FIRST_BUILD_DIR WORK_DIR
WORK_DIR is made anew, and removed again when the two builds agree.
"""
import hashlib
import io
import os
import shutil
import struct
import subprocess
import sys
import time
import zipfile
import zlib

PACKAGE = "orvenda-1.0.0-win32"
ZIP_EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC, the first date a ZIP entry can hold

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)
    return ok


# ---- what the build should take its time from --------------------------------

def git(source_dir, *args):
    return subprocess.run(["git", "-C", source_dir, *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def build_time(source_dir):
    """SOURCE_DATE_EPOCH when set, else the time of the checked-out commit;
    None for sources outside a git checkout of their own."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        if os.path.realpath(git(source_dir, "rev-parse", "--show-toplevel")) != os.path.realpath(source_dir):
            return None
        return int(git(source_dir, "log", "-1", "--format=%ct"))
    except (OSError, subprocess.CalledProcessError, ValueError):
        return None


# ---- the second build ---------------------------------------------------------

def copy_sources(source_dir, target):
    """The files git sees in the work tree (committed or not, new ones too);
    outside a checkout the whole tree but its build folders."""
    try:
        listing = git(source_dir, "ls-files", "-z", "--cached", "--others", "--exclude-standard")
    except (OSError, subprocess.CalledProcessError):
        shutil.copytree(source_dir, target, ignore=shutil.ignore_patterns(".git", "build", "build-*"))
        return
    for name in filter(None, listing.split("\0")):
        source = os.path.join(source_dir, name)
        if os.path.isfile(source):  # a file deleted in the work tree stays out
            os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
            shutil.copy(source, os.path.join(target, name))


def first_build_options(build_dir, source_dir, copy_dir):
    """The first build's toolchain file (the copy's, when it came from the
    sources), build type and the program's own options."""
    options = []
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            name, _, value = line.rstrip("\n").partition("=")
            key, _, kind = name.partition(":")
            if key == "CMAKE_TOOLCHAIN_FILE":
                relative = os.path.relpath(value, source_dir)
                if not relative.startswith(".."):
                    value = os.path.join(copy_dir, relative)
                options.append(f"-D{key}={value}")
            elif key == "CMAKE_BUILD_TYPE" or (key.startswith("ORVENDA_") and kind not in ("INTERNAL", "STATIC")):
                options.append(f"-D{name}={value}")
    return options


def other_environment(epoch):
    """Another locale and time zone than this process has; the build time
    passed on as SOURCE_DATE_EPOCH, as a build from a source archive gets it."""
    env = dict(os.environ)
    current = env.get("LC_ALL") or env.get("LANG") or "C"
    env["LANG"] = env["LC_ALL"] = "C.UTF-8" if current.startswith("cs_CZ") else "cs_CZ.UTF-8"
    env["TZ"] = "<-10>10" if env.get("TZ") == "<+14>-14" else "<+14>-14"
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoch)
    return env


def other_umask():
    current = os.umask(0o022)
    os.umask(current)
    return 0o022 if current == 0o077 else 0o077


def build_again(source_dir, first_dir, work_dir, epoch):
    """Configures and builds the package (and with it the program) from a
    copy of the sources; returns the build folder."""
    copy_dir = os.path.join(work_dir, "sources copy")
    build_dir = os.path.join(work_dir, "second build", "win32")
    umask = other_umask()
    os.umask(umask)
    copy_sources(source_dir, copy_dir)
    env = other_environment(epoch)
    print(f"second build in {build_dir}: umask {umask:03o}, LC_ALL={env['LC_ALL']}, TZ={env['TZ']},"
          f" SOURCE_DATE_EPOCH={env.get('SOURCE_DATE_EPOCH', 'unset')}")
    steps = [["cmake", "-S", copy_dir, "-B", build_dir, *first_build_options(first_dir, source_dir, copy_dir)],
             ["cmake", "--build", build_dir, "--target", "package", "-j", str(os.cpu_count() or 1)]]
    for step in steps:
        result = subprocess.run(step, env=env, capture_output=True, text=True)
        if result.returncode != 0:
            print(result.stdout[-4000:], result.stderr[-4000:], sep="\n")
            sys.exit(f"the second build failed: {' '.join(step)}")
    return build_dir


# ---- naming the place of a difference -----------------------------------------

def fields(start, layout, prefix):
    """(offset, size, name) of consecutive fields from start."""
    regions = []
    for name, size in layout:
        regions.append((start, size, prefix + name))
        start += size
    return regions


COFF_HEADER = [("Machine", 2), ("NumberOfSections", 2), ("TimeDateStamp", 4), ("PointerToSymbolTable", 4),
               ("NumberOfSymbols", 4), ("SizeOfOptionalHeader", 2), ("Characteristics", 2)]
DATA_DIRECTORIES = ["export table", "import table", "resource table", "exception table", "certificate table",
                    "base relocation table", "debug directory", "architecture", "global pointer", "TLS table",
                    "load config table", "bound import table", "import address table",
                    "delay import descriptor", "CLR runtime header", "reserved"]
SECTION_HEADER = [("Name", 8), ("VirtualSize", 4), ("VirtualAddress", 4), ("SizeOfRawData", 4),
                  ("PointerToRawData", 4), ("PointerToRelocations", 4), ("PointerToLinenumbers", 4),
                  ("NumberOfRelocations", 2), ("NumberOfLinenumbers", 2), ("Characteristics", 4)]


def optional_header(pe32_plus):
    word = 8 if pe32_plus else 4
    layout = [("Magic", 2), ("MajorLinkerVersion", 1), ("MinorLinkerVersion", 1), ("SizeOfCode", 4),
              ("SizeOfInitializedData", 4), ("SizeOfUninitializedData", 4), ("AddressOfEntryPoint", 4),
              ("BaseOfCode", 4)]
    if not pe32_plus:
        layout.append(("BaseOfData", 4))
    return layout + [
        ("ImageBase", word), ("SectionAlignment", 4), ("FileAlignment", 4), ("MajorOperatingSystemVersion", 2),
        ("MinorOperatingSystemVersion", 2), ("MajorImageVersion", 2), ("MinorImageVersion", 2),
        ("MajorSubsystemVersion", 2), ("MinorSubsystemVersion", 2), ("Win32VersionValue", 4),
        ("SizeOfImage", 4), ("SizeOfHeaders", 4), ("CheckSum", 4), ("Subsystem", 2), ("DllCharacteristics", 2),
        ("SizeOfStackReserve", word), ("SizeOfStackCommit", word), ("SizeOfHeapReserve", word),
        ("SizeOfHeapCommit", word), ("LoaderFlags", 4), ("NumberOfRvaAndSizes", 4)]


def pe_layout(data):
    """The header fields as (offset, size, name); the sections as (name, RVA,
    file offset, size in the file); the data directories as {name: (RVA, size)}."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    regions = [(0, 0x40, "DOS header"), (0x40, pe - 0x40, "DOS stub"), (pe, 4, "PE signature")]
    regions += fields(pe + 4, COFF_HEADER, "file header ")
    section_count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    layout = optional_header(struct.unpack_from("<H", data, optional)[0] == 0x20B)
    regions += fields(optional, layout, "optional header ")
    table = optional + sum(size for _, size in layout)
    directories = {}
    for i in range(struct.unpack_from("<I", data, table - 4)[0]):
        name = DATA_DIRECTORIES[i] if i < len(DATA_DIRECTORIES) else f"data directory {i}"
        directories[name] = struct.unpack_from("<II", data, table + 8 * i)
        regions += fields(table + 8 * i, [("RVA", 4), ("Size", 4)], f"optional header, {name}: ")
    sections = []
    for i in range(section_count):
        at = optional + optional_size + 40 * i
        name = data[at:at + 8].rstrip(b"\0").decode("ascii", "replace")
        regions += fields(at, SECTION_HEADER, f"section header {name}: ")
        _, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, at + 8)
        sections.append((name, rva, raw_offset, raw_size))
    return regions, sections, directories


def little_endian(data, start, size):
    return int.from_bytes(data[start:start + size], "little")


def describe_pe(first, second, offset):
    try:
        regions, sections, directories = pe_layout(first)
    except (struct.error, IndexError):
        return "(not a PE image)"
    for start, size, name in regions:
        if start <= offset < start + size:
            values = ""
            if size <= 8:
                values = f": 0x{little_endian(first, start, size):x} and 0x{little_endian(second, start, size):x}"
            return f"{name} (from 0x{start:x}){values}"
    for name, section_rva, raw_offset, raw_size in sections:
        if raw_offset <= offset < raw_offset + raw_size:
            rva = section_rva + offset - raw_offset
            inside = [d for d, (d_rva, d_size) in directories.items() if d_rva <= rva < d_rva + d_size]
            return f"section {name}, RVA 0x{rva:x}" + (f", in the {inside[0]}" if inside else "")
    return "outside every header and section (padding or appended data)"


ZIP_LOCAL_HEADER = [("signature", 4), ("version needed", 2), ("flags", 2), ("method", 2), ("time", 2),
                    ("date", 2), ("CRC-32", 4), ("compressed size", 4), ("size", 4), ("name length", 2),
                    ("extra field length", 2)]
ZIP_CENTRAL_HEADER = [("signature", 4), ("version made by", 2), ("version needed", 2), ("flags", 2),
                      ("method", 2), ("time", 2), ("date", 2), ("CRC-32", 4), ("compressed size", 4),
                      ("size", 4), ("name length", 2), ("extra field length", 2), ("comment length", 2),
                      ("disk", 2), ("internal attributes", 2), ("external attributes", 4),
                      ("local header offset", 4)]
ZIP_END = [("signature", 4), ("disk", 2), ("disk of the directory", 2), ("entries on this disk", 2),
           ("entries", 2), ("directory size", 4), ("directory offset", 4), ("comment length", 2)]


def zip_layout(data):
    """(offset, size, name) of every header field, name, extra field and
    compressed data of a ZIP file, found from its central directory."""
    end = data.rindex(b"PK\5\6")
    regions = fields(end, ZIP_END, "end of central directory: ")
    entries, _, at = struct.unpack_from("<HII", data, end + 10)
    for _ in range(entries):
        flags, compressed_size, name_size, extra_size, comment_size, local = struct.unpack_from(
            "<H10xIxxxxHHH8xI", data, at + 8)
        name = data[at + 46:at + 46 + name_size].decode("utf-8", "replace")
        where = f"central directory, {name}: "
        regions += fields(at, ZIP_CENTRAL_HEADER, where)
        regions += fields(at + 46, [("name", name_size), ("extra fields", extra_size), ("comment", comment_size)],
                          where)
        at += 46 + name_size + extra_size + comment_size
        where = f"local header of {name}: "
        local_name_size, local_extra_size = struct.unpack_from("<HH", data, local + 26)
        regions += fields(local, ZIP_LOCAL_HEADER, where)
        regions += fields(local + 30, [("name", local_name_size), ("extra fields", local_extra_size)], where)
        start = local + 30 + local_name_size + local_extra_size
        regions.append((start, compressed_size, f"compressed data of {name}"))
        if flags & 0x8:
            descriptor_size = 16 if data[start + compressed_size:][:4] == b"PK\7\10" else 12
            regions.append((start + compressed_size, descriptor_size, f"data descriptor of {name}"))
    return regions


def describe_zip(first, second, offset):
    try:
        regions = zip_layout(first)
    except (struct.error, ValueError):
        return "(not a ZIP file)"
    place = next((f"{name} (from 0x{start:x})" for start, size, name in regions if start <= offset < start + size),
                 "outside every ZIP structure")
    return place + different_entries(first, second)


def different_entries(first, second):
    """The entries whose unpacked contents differ, or a note that none do."""
    try:
        with zipfile.ZipFile(io.BytesIO(first)) as a, zipfile.ZipFile(io.BytesIO(second)) as b:
            names = sorted(set(a.namelist()) | set(b.namelist()))
            differ = [n for n in names if n not in a.namelist() or n not in b.namelist() or a.read(n) != b.read(n)]
    except (zipfile.BadZipFile, zlib.error, OSError):
        return "; the entries do not unpack"
    return f"; unpacked, these entries differ: {', '.join(differ)}" if differ else "; the unpacked contents are equal"


def describe_text(first, second, offset):
    return f"line {first[:offset].count(10) + 1}"


# ---- the checks -----------------------------------------------------------------

def first_difference(first, second):
    return next((i for i, (a, b) in enumerate(zip(first, second)) if a != b), min(len(first), len(second)))


def compare(name, first_dir, second_dir, describe):
    paths = [os.path.join(first_dir, name), os.path.join(second_dir, name)]
    missing = [path for path in paths if not os.path.isfile(path)]
    if not check(not missing, f"{name}: missing: {', '.join(missing)}"):
        return
    first, second = (open(path, "rb").read() for path in paths)
    if first == second:
        print(f"{name}: the same {len(first)} bytes, SHA-256 {hashlib.sha256(first).hexdigest()}")
        return
    offset = first_difference(first, second)
    check(False, f"{name}: the builds differ first at offset {offset} (0x{offset:x}), "
                 f"{describe(first, second, offset)} ({len(first)} and {len(second)} bytes)")


def dos_date_time(epoch):
    """The time a ZIP entry stores for epoch: UTC, even seconds, from 1980."""
    year, month, day, hour, minute, second = time.gmtime(max(epoch, ZIP_EARLIEST))[:6]
    return year, month, day, hour, minute, second // 2 * 2


def check_build_time(first_dir, epoch):
    """The program's PE time stamp and the package's entry dates are the build
    time, not the clock's."""
    if epoch is None:
        print("note: sources outside a git checkout and no SOURCE_DATE_EPOCH: the build time is not checked")
        return
    with open(os.path.join(first_dir, "orvenda.exe"), "rb") as program:
        data = program.read()
    stamp = little_endian(data, struct.unpack_from("<I", data, 0x3C)[0] + 8, 4)
    check(stamp == epoch, f"orvenda.exe: PE time stamp {stamp} is the build time {epoch}")
    with zipfile.ZipFile(os.path.join(first_dir, PACKAGE + ".zip")) as package:
        for entry in package.infolist():
            check(entry.date_time == dos_date_time(epoch),
                  f"{entry.filename}: dated {entry.date_time}, the build time {dos_date_time(epoch)}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source_dir, first_dir, work_dir = (os.path.abspath(arg) for arg in sys.argv[1:])
    epoch = build_time(source_dir)
    shutil.rmtree(work_dir, ignore_errors=True)
    second_dir = build_again(source_dir, first_dir, work_dir, epoch)
    compare("orvenda.exe", first_dir, second_dir, describe_pe)
    compare(PACKAGE + ".zip", first_dir, second_dir, describe_zip)
    compare("SHA256SUMS", first_dir, second_dir, describe_text)
    check_build_time(first_dir, epoch)
    print(f"{len(failures)} failed")
    if failures:
        print(f"the second build stays in {second_dir}")
        return 1
    shutil.rmtree(work_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
