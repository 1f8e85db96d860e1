#!/bin/bash
# Installs what is missing, builds everything, and runs every test: the host
# tests of the directory and the tests that work the real window under Wine,
# of the 64-bit build and of the 32-bit product.
#   bash test.sh [-j1] [ctest options...]
# By default the tests run in two lanes side by side (two cores); -j1 runs
# them all one at a time, for a machine with one core.
set -euo pipefail
cd "$(dirname "$0")"
jobs=2
case ${1:-} in
    -j1) jobs=1; shift ;;
    -j) if [ "${2:-}" = 1 ]; then jobs=1; shift 2; fi ;;
esac

xvfbs=()
leave() {
    local rc=$? pid
    for pid in "${xvfbs[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    echo "test.sh: $((SECONDS / 60)) min $((SECONDS % 60)) s"
    exit "$rc"
}
trap leave EXIT

bash cmake/install-deps.sh
bash cmake/build-all.sh build

# Two lanes that share nothing a test can feel. Tests in one Wine prefix
# share its Wine server, which keeps one foreground window and one input
# queue for all its programs whatever their X display: a second test's
# window takes the focus, and keys sent by one test reach the other's window
# (measured: the typing group beside the lists group in one prefix lost a
# typed "0"). So the tests of the 64-bit build run in build/win64's prefix on
# one Xvfb, those of the 32-bit product in build/win32's prefix on another;
# inside a lane one test at a time (ctest resource groups, tests/lanes.json).
# Both displays and both prefixes are made here, before any test's clock
# runs; a prefix with its 32-bit half takes minutes where 32-bit code is
# emulated, so the two are made at the same time.
. cmake/xvfb.sh
orvenda_start_xvfb
xvfbs+=("$ORVENDA_XVFB_PID")
display32=$DISPLAY
orvenda_start_xvfb
xvfbs+=("$ORVENDA_XVFB_PID")
display64=$DISPLAY
export DISPLAY=$display64 ORVENDA_DISPLAY32=$display32
echo "test.sh: 64-bit lane on display $display64 (prefix build/win64/wineprefix)," \
     "32-bit lane on $display32 (build/win32/wineprefix)"
DISPLAY=$display64 bash cmake/run-wine.sh build/win64 cmd /c exit & make64=$!
DISPLAY=$display32 bash cmake/run-wine.sh build/win32 cmd /c exit & make32=$!
status=0
wait "$make64" || { echo "test.sh: making the prefix in build/win64 failed" >&2; status=1; }
wait "$make32" || { echo "test.sh: making the prefix in build/win32 failed" >&2; status=1; }
[ "$status" = 0 ] || exit 1

# With -j 2 ctest runs one test of each lane at a time (the host tests take
# a free slot of either); a failing test's output is shown when it ends, and
# every failure of both lanes is listed together at the end.
ctest --test-dir build/host --output-on-failure -j "$jobs" "$@"
