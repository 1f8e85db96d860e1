#!/bin/bash
# Runs a Windows program, usually a driver of the 64-bit build that works the
# 32-bit product, in the Wine prefix held by PREFIX_DIR (the tests give the
# 32-bit build's folder): run-wine32.sh PREFIX_DIR PROGRAM.exe [ARGS...]
# Driver and product share that prefix, and with it one Wine server. Where the
# kernel runs no 32-bit code and qemu emulates the product, every wait of the
# drivers is ORVENDA_EMULATION_FACTOR (default 5) times longer, on top of
# ORVENDA_TIMEOUT_SCALE, and ORVENDA_EMULATED=1 tells the drivers that the
# program's Linux process is qemu's (its memory with it).
set -euo pipefail
here=$(dirname "$0")

. "$here/i386.sh"
if i386_emulated; then
    export ORVENDA_TIMEOUT_SCALE=$(( ${ORVENDA_TIMEOUT_SCALE:-1} * ${ORVENDA_EMULATION_FACTOR:-5} ))
    export ORVENDA_EMULATED=1
fi
. "$here/wine-env.sh" "$1"
shift
if [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "run-wine32: $WINEPREFIX has no 32-bit half: 32-bit Wine is missing (run" \
         "cmake/install-deps.sh), or the prefix was in use when it had to be made anew" >&2
    exit 1
fi
orvenda_wine "$@"
