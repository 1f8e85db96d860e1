#!/usr/bin/env python3
"""Makes the release package so that the same files and time always give the
same bytes: FOLDER.zip with the files under FOLDER/, the same folder unpacked
beside it, and SHA256SUMS with the sums of the ZIP and of every .exe in it.

Usage: package-zip.py OUT_DIR FOLDER TIME FILE...
TIME (seconds since 1970) dates every entry, in UTC. The entries come sorted
by name, without extra fields; programs (.exe) are rwxr-xr-x, other files
rw-r--r--. The ZIP is written by hand, so that only zlib's deflate output,
not the Python version, shapes it.
"""
import hashlib
import os
import shutil
import struct
import sys
import time
import zlib

ZIP_EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC, the first date a ZIP entry can hold
ZIP_LATEST = 4354819198   # 2107-12-31 23:59:58 UTC, the last one
VERSION_NEEDED = 20       # 2.0: deflate
MADE_BY_UNIX = 3 << 8 | VERSION_NEEDED  # the attributes' upper half is a Unix mode
DEFLATE = 8


def dos_date_time(seconds):
    """The ZIP form of a time: (date, time) in UTC, seconds halved."""
    t = time.gmtime(min(max(seconds, ZIP_EARLIEST), ZIP_LATEST))
    return ((t.tm_year - 1980) << 9 | t.tm_mon << 5 | t.tm_mday,
            t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec // 2)


def deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def file_mode(name):
    return 0o100755 if name.lower().endswith(".exe") else 0o100644


def zip_bytes(entries, seconds):
    """A ZIP of entries, [(name in the ZIP, bytes)], in the given order."""
    date, clock = dos_date_time(seconds)
    body, directory = bytearray(), bytearray()
    for name, data in entries:
        packed = deflate(data)
        if max(len(data), len(packed), len(body)) >= 0xFFFFFFFF:
            sys.exit(f"package-zip: {name} is too big for a ZIP without ZIP64")
        encoded = name.encode("ascii")
        crc = zlib.crc32(data)
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, VERSION_NEEDED, 0, DEFLATE, clock, date,
                            crc, len(packed), len(data), len(encoded), 0) + encoded + packed
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, MADE_BY_UNIX, VERSION_NEEDED, 0, DEFLATE,
                                 clock, date, crc, len(packed), len(data), len(encoded), 0, 0, 0, 0,
                                 file_mode(name) << 16, offset) + encoded
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    return bytes(body + directory + end)


def write_file(path, data, mode=0o644):
    """Writes through a temporary file, so that a failed run leaves no half file."""
    temporary = path + ".part"
    with open(temporary, "wb") as out:
        out.write(data)
    os.chmod(temporary, mode)
    os.replace(temporary, path)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out_dir, folder, seconds, paths = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    files = {}
    for path in paths:
        with open(path, "rb") as f:
            files[os.path.basename(path)] = f.read()
    if len(files) != len(paths):
        sys.exit("package-zip: two files of the same name")

    names = sorted(files)
    package = zip_bytes([(f"{folder}/{name}", files[name]) for name in names], seconds)
    write_file(os.path.join(out_dir, folder + ".zip"), package)

    # The package unpacked, as a user gets it: SHA256SUMS checks it too.
    unpacked = os.path.join(out_dir, folder)
    shutil.rmtree(unpacked, ignore_errors=True)
    os.makedirs(unpacked)
    for name in names:
        write_file(os.path.join(unpacked, name), files[name], file_mode(name) & 0o777)

    sums = [(hashlib.sha256(package).hexdigest(), folder + ".zip")]
    sums += [(hashlib.sha256(files[name]).hexdigest(), f"{folder}/{name}")
             for name in names if name.lower().endswith(".exe")]
    write_file(os.path.join(out_dir, "SHA256SUMS"), "".join(f"{s}  {n}\n" for s, n in sums).encode("ascii"))
    print(f"package-zip: {folder}.zip, {len(package)} bytes, SHA-256 {sums[0][0]}")


if __name__ == "__main__":
    main()
