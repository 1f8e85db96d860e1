#!/bin/bash
# Builds both Windows builds and measures, in one run under Wine on Xvfb with
# the Czech locale: start-up of the program against the floor at 25, 50 and
# 100 % of the table, type-ahead in the program and in the floor, the sizes
# of both exe files and the peak working sets; then the start-up split into
# its parts (probe.exe), start-up of the 32-bit product beside the 64-bit
# build (cmake/startup32.sh) and, where perf is installed, a profile of one
# start. Writes the raw results to BUILD/results/ and the figures, with the
# verdict on each target, into docs/performance.md and docs/startup.png.
#   bash bench/run.sh [RUNS] [PREFIXES]        (defaults: 10 runs, 1000 prefixes)
# BUILD is build-bench/ beside this folder's parent, or $ORVENDA_BENCH_BUILD.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ORVENDA_BENCH_BUILD:-$root/build-bench}
runs=${1:-10}
prefixes=${2:-1000}
seed=20261211

cd "$root"
bash cmake/install-deps.sh
for arch in i686:win32 x86_64:win64; do
    cmake -S "$root" -B "$out/${arch#*:}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-${arch%%:*}.cmake" >/dev/null
    cmake --build "$out/${arch#*:}" -j "$(nproc)" --target orvenda >/dev/null
done
cmake --build "$out/win64" -j "$(nproc)" --target bench probe floor_cc_p100 floor_8bit_p100 floor_utf16_p100 orvenda_p25 orvenda_p50 floor_p25 floor_p50 floor_p100 >/dev/null

# Other work on this machine competes for its cores: as root the measurements
# run at a raised priority (Xvfb and the Wine server inherit it).
renice -n -10 -p $$ >/dev/null 2>&1 || true

results="$out/results"
rm -rf "$results"
mkdir -p "$results"
. cmake/wine-env.sh "$out/win64"
export ORVENDA_XVFB_PID=${ORVENDA_XVFB_PID:-}
# A server that stays up between the runs: every start meets a warm one.
"${WINE%/*}/wineserver" -p 2>/dev/null || true
"$WINE" cmd /c exit >/dev/null 2>&1 || true

{
    echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "commit: $(git -C "$root" rev-parse --short HEAD)"
    echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
    echo "cores: $(nproc)"
    echo "memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
    echo "kernel: $(uname -r)"
    echo "wine: $("$WINE" --version)"
    echo "display: Xvfb 1280x1024x24"
    echo "i386: $(. cmake/i386.sh; if i386_emulated; then echo "emulated (qemu)"; else echo native; fi)"
    echo "locale: $LANG"
    echo "priority: nice $(nice)"
    echo "load_before: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "exe_win32: $(stat -c %s "$out/win32/orvenda.exe")"
    echo "exe_win64: $(stat -c %s "$out/win64/orvenda.exe")"
    echo "floor_win64: $(stat -c %s "$out/win64/bench/floor_p100.exe")"
    echo "floor_utf16_win64: $(stat -c %s "$out/win64/bench/floor_utf16_p100.exe")"
} >"$results/machine.txt"

cd "$out/win64"
echo "start-up: $runs runs of 8 programs"
# A failed measurement is logged and the run goes on, so the report shows it.
"$WINE" bench/bench.exe startup "$runs" >"$results/startup.csv" 2>>"$results/log.txt" ||
    echo "start-up: some starts failed" >>"$results/log.txt"
echo "type-ahead: $prefixes prefixes, program and floor"
for kind in program floor; do
    "$WINE" bench/bench.exe typeahead "$prefixes" "$seed" $kind >"$results/typeahead-$kind.csv" \
        2>>"$results/log.txt" || echo "type-ahead ($kind): some keystrokes failed" >>"$results/log.txt"
done
echo "InitCommonControls alone: floor with it against floor, 8 pairs"
"$WINE" bench/bench.exe compare 8 100 'bench\floor_cc_p100.exe' 'bench\floor_p100.exe' cc_vs_floor \
    >"$results/compare-cc.csv" 2>>"$results/log.txt" || echo "compare: some starts failed" >>"$results/log.txt"
echo "start-up split: 3 runs of probe.exe"
for _ in 1 2 3; do "$WINE" bench/probe.exe; done >"$results/probe.csv"
echo "32-bit product beside the 64-bit build: 5 pairs (cmake/startup32.sh)"
bash "$root/cmake/startup32.sh" "$out" 5 >"$results/startup32.txt" 2>>"$results/log.txt" ||
    echo "startup32: failed" >>"$results/log.txt"
echo "load_after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$results/machine.txt"
echo "command: bash bench/run.sh $runs $prefixes (seed $seed)" >>"$results/machine.txt"

cd "$root"
if command -v perf >/dev/null; then
    echo "profile of one start-up of the floor"
    bash bench/profile.sh >"$results/profile.txt" 2>/dev/null || echo "(profile failed)" >"$results/profile.txt"
fi
python3 bench/report.py "$results" docs/performance.md docs/startup.png
echo "results in $results; figures in docs/performance.md and docs/startup.png"
