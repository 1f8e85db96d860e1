#!/bin/bash
# Installs what building, running and testing need on a Debian machine, and
# only what is missing. Needs root (or sudo).
set -euo pipefail

# (xdotool types into the window for the README's picture, cmake/screenshot.sh)
packages=(cmake make g++ python3 libgtest-dev
          g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
          binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
          wine64 fonts-wine xvfb x11-utils xdotool imagemagick fonts-dejavu-core locales)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"
    elif command -v sudo >/dev/null; then sudo "$@"
    else echo "install-deps: '$*' needs root; run this script as root or install sudo" >&2; return 1
    fi
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The lists' order follows the user's locale, which Wine takes from LANG.
if ! locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; then
    as_root sed -i 's/^# *cs_CZ.UTF-8 UTF-8/cs_CZ.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
fi

# ---- 32-bit Windows programs ---------------------------------------------------
# The product is a 32-bit program; Wine runs it with its 32-bit half (wine32,
# an i386 package). Where the kernel cannot execute 32-bit code itself, qemu's
# user-mode emulator runs that half, through a binfmt_misc handler for i386
# ELF files. A machine that already runs 32-bit code is left as it is.

. "$(dirname "$0")/i386.sh"

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding the i386 architecture (the 32-bit half of Wine runs the 32-bit product)"
    as_root dpkg --add-architecture i386
fi
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
    echo "Installing: wine32:i386 (Wine for 32-bit Windows programs)"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
fi

if ! probe_i386; then
    if ! grep -q 'Exec format error' <<<"$probe_output"; then
        echo "install-deps: a tiny 32-bit program failed in an unexpected way: $probe_output" >&2
        exit 1
    fi
    echo "This kernel does not execute 32-bit programs (Exec format error): using qemu's i386 emulator"
    if ! dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q "install ok installed"; then
        echo "Installing: qemu-user-static"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends qemu-user-static >/dev/null
    fi
    if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
        echo "Mounting binfmt_misc on /proc/sys/fs/binfmt_misc"
        as_root mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || {
            echo "install-deps: cannot mount binfmt_misc (needs root and a kernel with binfmt_misc);" \
                 "32-bit programs cannot run here" >&2
            exit 1
        }
    fi
    # A handler may exist already (or come with the package): use it as it is.
    if handler=$(i386_handler); then
        probe_i386 || {
            echo "install-deps: $handler handles i386 programs, but the test program still fails:" \
                 "$probe_output (is the handler disabled, or its emulator missing?)" >&2
            exit 1
        }
        echo "32-bit programs run through $handler"
    else
        # F: the kernel opens the emulator now, so it works in any mount namespace;
        # O and C: the emulator gets the program as an open file, with its credentials.
        echo "Registering qemu-i386-static for i386 ELF programs (binfmt_misc, flags FOC)"
        printf ':qemu-i386:M::%s:%s:/usr/bin/qemu-i386-static:FOC' \
               "$(i386_escaped "$I386_ELF_MAGIC")" "$(i386_escaped "$I386_ELF_MASK")" |
            as_root tee /proc/sys/fs/binfmt_misc/register >/dev/null || {
                echo "install-deps: cannot register the i386 handler (needs root)" >&2
                exit 1
            }
        probe_i386 || {
            echo "install-deps: the handler is registered, but the 32-bit test program still fails: $probe_output" >&2
            exit 1
        }
        echo "32-bit programs now run under emulation"
    fi
fi

# ---- the toolchain -------------------------------------------------------------
# The same sources give the same program and package only with the same
# toolchain: what is installed here, to hold against the versions that
# docs/package.md names for the published SHA-256 sums.
echo "Toolchain: Debian $(cat /etc/debian_version 2>/dev/null || echo '(not Debian)')"
dpkg-query -W -f='  ${Package} ${Version}\n' \
    gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev \
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
    cmake python3 "zlib1g:$(dpkg --print-architecture)" 2>&1 || true
