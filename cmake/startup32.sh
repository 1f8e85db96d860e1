#!/bin/bash
# Start-up of the 32-bit product beside the 64-bit build, in the same Wine
# prefix and server, in interleaved pairs (the order alternating; pair 0
# warms up and is not counted). A start is timed from launching the program
# under Wine to its main window becoming visible on the X display, which the
# program shows only once both lists are full. Where the kernel runs no
# 32-bit code, qemu emulates the 32-bit program, so its figure tells about
# the emulator, not about the program.
#   cmake/startup32.sh [BUILD_ROOT] [PAIRS]      (defaults: build, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-$root/build}" && pwd)
pairs=${2:-5}
caption="Orvenda 1.0.0"
. "$root/cmake/wine-env.sh" "$out/win64"
# One warm server for every start: a server this run starts stays up for a
# minute after its last program instead of three seconds (one that another
# run keeps is left as it is, and wineserver exits with 2 when one came up
# meanwhile).
if [ "$ORVENDA_STARTED_SERVER" = 1 ]; then
    rc=0
    "$ORVENDA_WINESERVER" -p60 || rc=$?
    case $rc in
        0) ;;
        2) ORVENDA_STARTED_SERVER=0 ;;
        *) echo "startup32: wineserver -p60 failed with $rc" >&2; exit 1 ;;
    esac
fi
warm=$(mktemp)
if ! "$WINE" cmd /c exit >"$warm" 2>&1; then
    echo "startup32: Wine cannot run a program in $WINEPREFIX:" >&2
    cat "$warm" >&2
    exit 1
fi
rm -f "$warm"

# Milliseconds from launch to the visible window of the program started
# here (start_ms PROGRAM LOADER: each program through the Wine loader of its
# own width, which runs it in the process started here; wine64 would hand a
# 32-bit program to another process); -1 when it ended first, did not show within 10 minutes, or its
# window was not gone 30 s after the program was ended.
start_ms() {
    local begin now pid id=
    begin=$(date +%s%N)
    "$2" "$1" >/dev/null 2>&1 &
    pid=$!
    while :; do
        now=$(date +%s%N)
        id=$(orvenda_shown_window "$pid" "$caption") && break
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "startup32: $1 ended before its window showed" >&2
            now=-1; break
        fi
        if (( now - begin > 600000000000 )); then
            echo "startup32: no window of $1 within 10 minutes" >&2
            now=-1; break
        fi
        sleep 0.2
    done
    # Its status is that of the signal sent here, or of the end reported above.
    kill "$pid" 2>/dev/null || :
    wait "$pid" 2>/dev/null || :
    if [ -n "$id" ]; then
        for _ in $(seq 150); do
            xwininfo -id "$id" >/dev/null 2>&1 || break
            sleep 0.2
        done
        if xwininfo -id "$id" >/dev/null 2>&1; then
            echo "startup32: the window of $1 was still there 30 s after the program was ended" >&2
            now=-1
        fi
    fi
    if (( now < 0 )); then echo -1; else echo $(( (now - begin) / 1000000 )); fi
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "pair,ms_win32,ms_win64,ratio"
results=()
for pair in $(seq 0 "$pairs"); do
    if (( pair % 2 == 0 )); then
        a=$(start_ms "$out/win32/orvenda.exe" "$ORVENDA_WINE32"); b=$(start_ms "$out/win64/orvenda.exe" "$WINE")
    else
        b=$(start_ms "$out/win64/orvenda.exe" "$WINE"); a=$(start_ms "$out/win32/orvenda.exe" "$ORVENDA_WINE32")
    fi
    ratio=$(LC_ALL=C awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", (a > 0 && b > 0) ? a / b : -1 }')
    echo "$pair,$a,$b,$ratio"
    (( pair > 0 )) && results+=("$a,$b,$ratio")
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${results[@]}" | python3 -c '
import statistics, sys
rows = [[float(v) for v in line.split(",")] for line in sys.stdin if line.strip()]
for name, column in (("32-bit ms", 0), ("64-bit ms", 1), ("ratio", 2)):
    values = [r[column] for r in rows if r[column] > 0]
    failed = len(rows) - len(values)
    if values:
        print(f"{name}: median {statistics.median(values):.1f}, min {min(values):.1f}, max {max(values):.1f},"
              f" {len(values)} pairs, {failed} failed")
'
if printf '%s\n' "${results[@]}" | grep -q -- '-1'; then
    echo "startup32: some starts failed (see above)" >&2
    exit 1
fi
