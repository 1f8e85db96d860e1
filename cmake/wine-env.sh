# Sourced by the run, test and bench scripts: a Wine prefix of the build's own,
# a Czech user locale, and an X display (an Xvfb of our own when none is set).
# Usage: . cmake/wine-env.sh BUILD_DIR
# BUILD_DIR only holds the prefix: any folder will do. The tests use two,
# build/win64 and build/win32, one per lane, so that two tests can run side
# by side without meeting (test.sh, tests/README.md).
#
# Several runs may use one prefix at the same time; they then share its Wine
# server. Each run registers in BUILD_DIR/wineprefix.runs/ for as long as its
# shell lives, and the prefix is made, set up or made anew only under the lock
# BUILD_DIR/wineprefix.lock. At exit a run ends the Xvfb it started, and the
# Wine server only if it started that server and no other run is registered.

ORVENDA_BUILD_DIR=$(cd "${1:?build folder}" && pwd)
export WINEPREFIX="$ORVENDA_BUILD_DIR/wineprefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko prompts
# The locale: Czech unless ORVENDA_LOCALE names another (C.UTF-8: an English
# one, whose code page for 8-bit texts is Windows-1252).
export LANG=${ORVENDA_LOCALE:-cs_CZ.UTF-8} LC_ALL=${ORVENDA_LOCALE:-cs_CZ.UTF-8}
export WINE=/usr/lib/wine/wine64
ORVENDA_WINESERVER=/usr/lib/wine/wineserver
ORVENDA_WINE32=/usr/lib/wine/wine
ORVENDA_RUNS="$ORVENDA_BUILD_DIR/wineprefix.runs"
ORVENDA_RUN_ID=$$
# Wine's own fonts (package fonts-wine); another folder only to try the set-up.
ORVENDA_WINE_FONTS=${ORVENDA_WINE_FONTS:-/usr/share/wine/fonts}
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# The pid of the Wine server that serves the prefix, found the way Wine finds
# it: the owner of the lock in the server's folder, which is named after the
# prefix's device and inode and lies in /tmp/.wine-UID or, with Debian's Wine,
# in the /tmp folder named in the prefix's file "wineserver". Fails when no
# server runs.
orvenda_server_pid() {
    local base=".wine-$(id -u)" folder
    [ -d "$WINEPREFIX" ] || return 1
    [ -s "$WINEPREFIX/wineserver" ] && base=$(cat "$WINEPREFIX/wineserver")
    folder=$(printf '/tmp/%s/server-%x-%x' "$base" $(stat -c '%d %i' "$WINEPREFIX"))
    python3 - "$folder/lock" <<'EOF'
import fcntl, os, struct, sys
try:
    fd = os.open(sys.argv[1], os.O_WRONLY)
except OSError:
    sys.exit(1)
query = struct.pack("hhqqi4x", fcntl.F_WRLCK, os.SEEK_SET, 0, 0, 0)
kind, _, _, _, pid = struct.unpack("hhqqi4x", fcntl.fcntl(fd, fcntl.F_GETLK, query))
if kind == fcntl.F_UNLCK:
    sys.exit(1)
print(pid)
EOF
}

# The other runs registered in the prefix whose shells still live; entries
# of runs that ended without leaving (killed) are dropped.
orvenda_other_runs() {
    local entry pid
    for entry in "$ORVENDA_RUNS"/*; do
        [ -e "$entry" ] || continue
        pid=${entry##*/}
        [ "$pid" = "$ORVENDA_RUN_ID" ] && continue
        if kill -0 "$pid" 2>/dev/null; then echo "$pid"; else rm -f "$entry"; fi
    done
}

# The prefix's lock. Wine programs started while it is held are given the
# descriptor closed, so that a Wine server they start does not keep the lock.
# A second open of the lock file in this shell would wait for this shell's
# own lock, so a run that exits while it holds the lock keeps using it.
ORVENDA_LOCK_HELD=0
orvenda_lock() {
    [ "$ORVENDA_LOCK_HELD" = 1 ] && return 0
    exec {ORVENDA_LOCK_FD}>>"$ORVENDA_BUILD_DIR/wineprefix.lock"
    if ! flock -n "$ORVENDA_LOCK_FD"; then
        echo "wine-env: waiting for another run to finish setting up $WINEPREFIX" >&2
        flock "$ORVENDA_LOCK_FD"
    fi
    ORVENDA_LOCK_HELD=1
}
orvenda_unlock() {
    exec {ORVENDA_LOCK_FD}>&-
    ORVENDA_LOCK_HELD=0
}

# One step of the prefix's set-up, quiet when it works: its output is kept
# and shown with the step's name when it fails. Wine programs get the lock's
# descriptor closed (see orvenda_lock).
orvenda_step() {
    local what=$1 log rc=0
    shift
    log=$(mktemp) || return 1
    "$@" >"$log" 2>&1 {ORVENDA_LOCK_FD}>&- || rc=$?
    if [ "$rc" != 0 ]; then
        echo "wine-env: $what failed (exit $rc) in $WINEPREFIX; its output:" >&2
        sed 's/^/    /' "$log" >&2
    fi
    rm -f "$log"
    return "$rc"
}

# The registry reaches the disk when the Wine server ends: wait for the
# server this run started, at most 10 minutes. One that another run keeps
# has the settings already.
orvenda_flush_registry() {
    [ "$ORVENDA_STARTED_SERVER" = 1 ] || return 0
    orvenda_step "waiting for the Wine server to end (10 min at most)" \
        timeout 600 "$ORVENDA_WINESERVER" -w
}

# The two fonts the window needs in the prefix: Marlett for the caption
# buttons, Tahoma to stand in for the dialog's font. Without Tahoma the
# text-shaping fault of the edit fields comes back (docs/investigations.md).
orvenda_check_fonts() {
    local font
    for font in tahoma.ttf marlett.ttf; do
        if [ ! -e "$1/$font" ]; then
            echo "wine-env: no $font in $1 (Wine's fonts, package fonts-wine: run" \
                 "cmake/install-deps.sh); without it the window is not drawn as tested" >&2
            return 1
        fi
    done
}

# The X window, if shown, that the Wine process PID made with the caption
# CAPTION: Wine marks each of its windows with the process's _NET_WM_PID.
orvenda_shown_window() {
    local pid=$1 caption=$2 id
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$caption\": (" | awk '{ print $1 }'); do
        [[ $(xprop -id "$id" _NET_WM_PID 2>/dev/null) == *" = $pid" ]] || continue
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || continue
        echo "$id"
        return 0
    done
    return 1
}

# Runs a Wine program. In a lane a watcher ends the prefix's programs as soon
# as the lane's display is lost, rather than let them wait out their time
# limits, and the run then fails saying so.
ORVENDA_WATCHER=
orvenda_wine() {
    local rc=0
    if [ -z "$ORVENDA_LANE_XVFB" ]; then
        "$WINE" "$@"
        return
    fi
    orvenda_watch_lane_display >/dev/null 2>&1 &
    ORVENDA_WATCHER=$!
    "$WINE" "$@" || rc=$?
    kill "$ORVENDA_WATCHER" 2>/dev/null || true
    wait "$ORVENDA_WATCHER" 2>/dev/null || true
    ORVENDA_WATCHER=
    if orvenda_lane_display_lost; then return 1; fi
    return "$rc"
}
orvenda_watch_lane_display() {
    while orvenda_xvfb_serves "${ORVENDA_LANE_DISPLAY#:}" "$ORVENDA_LANE_XVFB"; do
        kill -0 "$ORVENDA_RUN_ID" 2>/dev/null || return 0
        sleep 0.5
    done
    "$ORVENDA_WINESERVER" -k
}

# At exit: the Wine server, if this run started it and no other run uses the
# prefix; then this run's Xvfb, which ends this run's windows with it. Runs
# under the caller's set -e, so no step may fail.
orvenda_leave() {
    orvenda_lock || true
    rm -f "$ORVENDA_RUNS/$ORVENDA_RUN_ID" || true
    if [ "$ORVENDA_STARTED_SERVER" = 1 ] && [ -z "$(orvenda_other_runs)" ]; then
        "$ORVENDA_WINESERVER" -k 2>/dev/null {ORVENDA_LOCK_FD}>&- || true
    fi
    orvenda_unlock || true
    if [ -n "$ORVENDA_WATCHER" ]; then
        kill "$ORVENDA_WATCHER" 2>/dev/null || true
    fi
    if [ -n "$ORVENDA_OWN_XVFB" ]; then
        kill "$ORVENDA_OWN_XVFB" 2>/dev/null || true
        wait "$ORVENDA_OWN_XVFB" 2>/dev/null || true
    fi
}

# A lane's display. test.sh gives each lane (a ctest resource of
# tests/lanes.json and the folder holding its prefix) an Xvfb of its own, as
# lines "LANE DISPLAY XVFB_PID FOLDER" in ORVENDA_LANES. With lanes set up,
# every run is a test that ctest gave the lane of its folder, and the lane's
# display must still be its own Xvfb's; anything else stops the run at once.
# Folders are compared as the file system resolves them.
ORVENDA_LANE_DISPLAY='' ORVENDA_LANE_XVFB='' ORVENDA_LANE_FOLDER=''
# Whether the lane's display is lost, saying how: its Xvfb died, or the
# display is not that Xvfb's.
orvenda_lane_display_lost() {
    local n=${ORVENDA_LANE_DISPLAY#:} log=$ORVENDA_LANE_FOLDER/xvfb.log held
    orvenda_xvfb_serves "$n" "$ORVENDA_LANE_XVFB" && return 1
    if orvenda_xvfb_alive "$ORVENDA_LANE_XVFB"; then
        held=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock") || held=
        echo "wine-env: lane display $ORVENDA_LANE_DISPLAY is not the lane's own: its lock" \
             "/tmp/.X$n-lock holds pid ${held:-none}, the lane's Xvfb is pid $ORVENDA_LANE_XVFB" \
             "(its log: $log)" >&2
    else
        echo "wine-env: lane display $ORVENDA_LANE_DISPLAY died (Xvfb pid $ORVENDA_LANE_XVFB;" \
             "its log: $log)" >&2
    fi
}
orvenda_take_lane() {
    local folder lane display pid path
    folder=$(cd "$ORVENDA_BUILD_DIR" && pwd -P)
    while read -r lane display pid path; do
        [ -n "$lane" ] && [ "$path" = "$folder" ] && break
        lane=
    done <<<"$ORVENDA_LANES"
    if [ -z "$lane" ]; then
        echo "wine-env: lanes are set up, but $folder is no lane's folder; the lanes" \
             "(ORVENDA_LANES):" >&2
        echo "$ORVENDA_LANES" | sed '/^$/d; s/^/    /' >&2
        return 1
    fi
    if [ -z "${CTEST_RESOURCE_GROUP_COUNT:-}" ]; then
        echo "wine-env: lanes are set up, but ctest gave this test no lane: it ran without" \
             "the lanes' resource file tests/lanes.json (test.sh hands it to ctest), so another" \
             "test could share the prefix in $folder" >&2
        return 1
    fi
    if [ "$CTEST_RESOURCE_GROUP_COUNT" != 1 ] || [ "${CTEST_RESOURCE_GROUP_0:-}" != "$lane" ]; then
        echo "wine-env: this test holds the ctest resource '${CTEST_RESOURCE_GROUP_0:-}'" \
             "(groups: $CTEST_RESOURCE_GROUP_COUNT) but runs in the prefix of $lane, $folder" >&2
        return 1
    fi
    ORVENDA_LANE_DISPLAY=$display ORVENDA_LANE_XVFB=$pid ORVENDA_LANE_FOLDER=$folder
    if orvenda_lane_display_lost; then return 1; fi
    export DISPLAY=$display
}
if [ -n "${ORVENDA_LANES:-}" ]; then
    orvenda_take_lane || return 1
fi

ORVENDA_OWN_XVFB=
if [ -z "${DISPLAY:-}" ]; then
    orvenda_start_xvfb || return 1
    ORVENDA_OWN_XVFB=$ORVENDA_XVFB_PID
fi

orvenda_lock
mkdir -p "$ORVENDA_RUNS"
: >"$ORVENDA_RUNS/$ORVENDA_RUN_ID"
if orvenda_server_pid >/dev/null; then ORVENDA_STARTED_SERVER=0; else ORVENDA_STARTED_SERVER=1; fi
trap orvenda_leave EXIT

# The 32-bit product runs in the same prefix as the 64-bit drivers that work
# it, so that both talk to one Wine server. A prefix made before 32-bit Wine
# was installed has no 32-bit half (syswow64), and wineboot -u does not add
# one: such a prefix is made anew, but only when no other run is registered
# in it and no Wine server serves it.
if [ -f "$WINEPREFIX/.orvenda-ready" ] && [ -x "$ORVENDA_WINE32" ] &&
   [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    if [ -n "$(orvenda_other_runs)" ] || orvenda_server_pid >/dev/null; then
        echo "wine-env: $WINEPREFIX has no 32-bit half but is in use; 32-bit programs will fail in it" >&2
    else
        echo "wine-env: making $WINEPREFIX anew with its 32-bit half (a few minutes under emulation)" >&2
        rm -rf "$WINEPREFIX"
    fi
fi

# A failed step leaves the prefix unmarked, so the next run sets it up again.
if [ ! -f "$WINEPREFIX/.orvenda-ready" ]; then
    mkdir -p "$WINEPREFIX"
    orvenda_check_fonts "$ORVENDA_WINE_FONTS" &&
    orvenda_step "wineboot -i" "$WINE" wineboot -i &&
    # Without a window manager Wine draws caption, frame and menu itself.
    orvenda_step "reg add (X11 Driver, Managed)" \
        "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f &&
    # This Wine does not look into the fonts-wine folder by itself; without
    # Marlett the caption buttons show letters, and without Tahoma the
    # stand-in below has nothing to stand for.
    ln -sf "$ORVENDA_WINE_FONTS"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
    orvenda_flush_registry &&
    touch "$WINEPREFIX/.orvenda-ready" || { orvenda_unlock; return 1; }
fi
# Wine has no Microsoft Sans Serif, and fontconfig would give the dialog
# DejaVu Sans, in which Wine 8's text shaping faults on ˇ ˛ ˝ starting a run
# (the edit fields measure their text with it). Tahoma is Wine's own stand-in.
if [ ! -f "$WINEPREFIX/.orvenda-font" ]; then
    orvenda_step "reg add (Fonts Replacements, Microsoft Sans Serif)" \
        "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft Sans Serif' /t REG_SZ /d Tahoma /f &&
    orvenda_flush_registry &&
    touch "$WINEPREFIX/.orvenda-font" || { orvenda_unlock; return 1; }
fi
# Every run: the fonts linked in the prefix still lead somewhere (a prefix
# made without fonts-wine gets them now; one whose fonts went fails).
if ! orvenda_check_fonts "$WINEPREFIX/drive_c/windows/Fonts" 2>/dev/null; then
    orvenda_check_fonts "$ORVENDA_WINE_FONTS" &&
    ln -sf "$ORVENDA_WINE_FONTS"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
    orvenda_check_fonts "$WINEPREFIX/drive_c/windows/Fonts" || { orvenda_unlock; return 1; }
fi
orvenda_unlock
