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

# Two lanes that share nothing a test can feel. Tests in one Wine prefix
# share its Wine server, which keeps one foreground window and one input
# queue for all its programs whatever their X display: a second test's
# window takes the focus, and keys sent by one test reach the other's window
# (measured: the typing group beside the lists group in one prefix lost a
# typed "0"). So the tests of the 64-bit build run in build/win64's prefix on
# one Xvfb, those of the 32-bit product in build/win32's prefix on another
# (with four robustness tests of the 64-bit build, to even the lanes:
# tests/README.md); inside a lane one test at a time (ctest resource groups,
# tests/lanes.json, named to ctest below). The Wine scripts take a lane's
# display by its folder, check that ctest gave the test that lane and that
# the display is still the lane's own Xvfb's, and stop the test when it dies
# (cmake/wine-env.sh). Each Xvfb's output is kept in its lane's folder.
# Both displays and both prefixes are made here, before any test's clock
# runs.
mkdir -p build/win64 build/win32
. cmake/xvfb.sh
lanes=
declare -A display
for lane in lane64:win64 lane32:win32; do
    folder=$(cd "build/${lane#*:}" && pwd -P)
    orvenda_start_xvfb "$folder/xvfb.log"
    xvfbs+=("$ORVENDA_XVFB_PID")
    display[${lane%:*}]=$DISPLAY
    lanes+="${lane%:*} $DISPLAY $ORVENDA_XVFB_PID $folder"$'\n'
    echo "test.sh: ${lane%:*} on display $DISPLAY (Xvfb pid $ORVENDA_XVFB_PID, its log" \
         "build/${lane#*:}/xvfb.log), prefix build/${lane#*:}/wineprefix"
done
unset DISPLAY

# A prefix with its 32-bit half takes minutes where 32-bit code is emulated
# and needs nothing of the build: the 64-bit lane's is made while building.
DISPLAY=${display[lane64]} bash cmake/run-wine.sh build/win64 cmd /c exit & make64=$!
build=0
bash cmake/build-all.sh build || build=$?
if ! wait "$make64"; then
    echo "test.sh: making the Wine prefix in build/win64 failed" >&2
    exit 1
fi
[ "$build" = 0 ] || exit "$build"
# The 32-bit lane's prefix is a copy of it, taken once its Wine server has
# ended and written the registry. The copy's server is its own (Wine finds
# it by the prefix's inode); the file naming the /tmp folder for it goes, so
# that Wine picks one anew.
if [ ! -f build/win32/wineprefix/.orvenda-ready ]; then
    WINEPREFIX=$PWD/build/win64/wineprefix timeout 600 /usr/lib/wine/wineserver -w
    rm -rf build/win32/wineprefix.copy build/win32/wineprefix
    cp -a build/win64/wineprefix build/win32/wineprefix.copy
    rm -f build/win32/wineprefix.copy/wineserver
    mv build/win32/wineprefix.copy build/win32/wineprefix
fi
DISPLAY=${display[lane32]} bash cmake/run-wine.sh build/win32 cmd /c exit

# With -j 2 ctest runs one test of each lane at a time (the host tests take
# the slot of the lane that ends first); a failing test's output is shown
# when it ends, and every failure of both lanes is listed together at the end.
# A display that died after its lane's last test fails the run here.
export ORVENDA_LANES=$lanes
rc=0
ctest --test-dir build/host --resource-spec-file "$PWD/tests/lanes.json" \
      --output-on-failure -j "$jobs" "$@" || rc=$?
while read -r lane shown pid folder; do
    [ -n "$lane" ] || continue
    if ! orvenda_xvfb_alive "$pid"; then
        echo "test.sh: lane display $shown died (Xvfb pid $pid; its log: $folder/xvfb.log)" >&2
        rc=1
    elif ! orvenda_xvfb_serves "${shown#:}" "$pid"; then
        echo "test.sh: lane display $shown is no longer its Xvfb's (pid $pid)" >&2
        rc=1
    fi
done <<<"$lanes"
exit "$rc"
