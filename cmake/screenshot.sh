#!/bin/bash
# Makes the README's picture from a build: the 32-bit product under Wine on
# an Xvfb display of its own, "Žilina 0" typed into the place field, the window
# captured once it has settled and written as PNG.
#   cmake/screenshot.sh [BUILD_ROOT] [OUTPUT]   (defaults: build, docs/screenshot.png)
# BUILD_ROOT is the folder given to cmake/build-all.sh. Not beside the tests
# of the same build: they share its Wine server and with it the keyboard.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-$root/build}" && pwd)
png=${2:-$root/docs/screenshot.png}
program="$out/win32/orvenda.exe"
caption="Orvenda 1.0.0"
place="Žilina 0"   # the town's bare rows: its codes stand one under another

for tool in xdotool import compare xwininfo xprop; do
    command -v "$tool" >/dev/null || {
        echo "screenshot: $tool is missing (run cmake/install-deps.sh)" >&2
        exit 1
    }
done
[ -f "$program" ] || { echo "screenshot: no $program (run cmake/build-all.sh first)" >&2; exit 1; }

# Where qemu emulates the 32-bit program every wait is five times longer.
. "$root/cmake/i386.sh"
scale=1
if i386_emulated; then scale=5; fi

unset DISPLAY   # a display of its own: nothing else on the picture
. "$root/cmake/wine-env.sh" "$out/win64"
if [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "screenshot: $WINEPREFIX has no 32-bit half (run cmake/install-deps.sh)" >&2
    exit 1
fi

# Xvfb's keyboard has no Ž. A free key gets Ž on both its levels before Wine
# starts, so that Wine's keyboard table has it, xdotool need not change the
# keyboard while Wine runs, and no Shift is needed.
python3 - <<'PY'
import ctypes, sys
X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
X.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
X.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
X.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
X.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = X.XOpenDisplay(None)
if not display:
    sys.exit("screenshot: cannot open the X display")
low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
X.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
count = high.value - low.value + 1
table = X.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
free = [k for k in range(count) if not any(table[k * per.value + i] for i in range(per.value))]
if not free:
    sys.exit("screenshot: no free key on the X keyboard for Ž")
X.XChangeKeyboardMapping(display, low.value + free[-1], 2, (ctypes.c_ulong * 2)(0x1AE, 0x1AE), 1)  # Ž Ž
X.XCloseDisplay(display)
PY

work=$(mktemp -d)
pid=
finish() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || :    # ended here; its status does not matter
        wait "$pid" 2>/dev/null || :
    fi
    rm -rf "$work"
    orvenda_leave
}
trap finish EXIT

# Wine's 32-bit loader runs the program in the process started here (wine64
# would hand it to a process of its own), so that its window can be told by
# its pid.
"$ORVENDA_WINE32" "$program" >"$work/wine.log" 2>&1 &
pid=$!
id=
deadline=$((SECONDS + 120 * scale))
while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(orvenda_shown_window "$pid" "$caption") && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "screenshot: $program ended before its window showed:" >&2
        cat "$work/wine.log" >&2
        exit 1
    fi
    sleep 0.2
done
[ -n "$id" ] || { echo "screenshot: no window of $program within $((120 * scale)) s" >&2; exit 1; }

# Keys go to the window with the X focus. The program's focus starts in the
# code field; Tab takes it to the place field.
xdotool windowfocus --sync "$id"
xdotool key Tab
sleep "$scale"
xdotool type --delay 100 "$place"

# Settled: two captures a second apart differ in no more than the caret
# (a line of the field's height), after at least three seconds.
sleep 3
import -window "$id" "$work/a.png"
settled=0
deadline=$((SECONDS + 60 * scale))
while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 1
    import -window "$id" "$work/b.png"
    # compare: 0 alike, 1 different, 2 could not compare.
    rc=0
    differ=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1) || rc=$?
    if [ "$rc" -gt 1 ]; then echo "screenshot: compare failed: $differ" >&2; exit 1; fi
    if awk -v d="${differ%% *}" 'BEGIN { exit !(d + 0 <= 40) }'; then settled=1; break; fi
    mv "$work/b.png" "$work/a.png"
done
[ "$settled" = 1 ] || { echo "screenshot: the window did not settle within $((60 * scale)) s" >&2; exit 1; }

# No dates in the file, so that the same picture gives the same bytes.
convert "$work/b.png" -strip -define png:exclude-chunks=date,time "$png"
echo "screenshot: $png ($(identify -format '%w × %h' "$png"), $program)"
