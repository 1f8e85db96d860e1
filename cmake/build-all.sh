#!/bin/bash
# Configures and builds the 32-bit product, the 64-bit build that runs here
# under Wine, and the host tests: build-all.sh [BUILD_ROOT] [extra cmake args for the Windows builds]
# The configuration's output is shown whole (it names the build time it took);
# the build's progress goes to BUILD_ROOT/NAME/build.log and is shown when the
# build fails. Compiler messages reach the terminal either way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build}
shift $(( $# > 0 ))
jobs=$(nproc)

build() {  # build NAME CMAKE_ARGS...
    local name=$1 log
    shift
    echo "== configuring $out/$name"
    cmake -S "$root" -B "$out/$name" "$@"
    log="$out/$name/build.log"
    echo "== building $out/$name (progress in $log)"
    if ! cmake --build "$out/$name" -j "$jobs" >"$log"; then
        cat "$log"
        echo "build-all: building $out/$name failed (the progress above, the messages before it)" >&2
        exit 1
    fi
}

for arch in i686:win32 x86_64:win64; do
    build "${arch#*:}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-${arch%%:*}.cmake" "$@"
done
build host -DORVENDA_WIN64_DIR="$out/win64" -DORVENDA_WIN32_DIR="$out/win32"
