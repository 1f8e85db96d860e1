# Sourced by wine-env.sh and test.sh: orvenda_start_xvfb starts an Xvfb on
# a free display, exports DISPLAY and sets ORVENDA_XVFB_PID;
# orvenda_xvfb_serves tells whether a display is still that Xvfb's.

# Whether PID is a live Xvfb: not a zombie, not a later process that got
# the number.
orvenda_xvfb_alive() {  # PID
    local comm state
    comm=$(cat 2>/dev/null "/proc/$1/comm") && [ "$comm" = Xvfb ] &&
    read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [ "$state" != Z ]
}

# Whether display :N is served by the Xvfb PID: it lives, the display's
# socket is there, and the display's lock holds PID (the X server writes its
# pid there).
orvenda_xvfb_serves() {  # N PID
    local held
    orvenda_xvfb_alive "$2" && [ -S "/tmp/.X11-unix/X$1" ] &&
    held=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") && [ "$held" = "$2" ]
}

# The first free display from :90 on gets an Xvfb, its output going to LOG
# (default none); one that another run takes at the same moment is skipped
# (its Xvfb ends, finding the display's lock another's). The display is taken
# once its socket is there and its lock holds this Xvfb's pid. An Xvfb that
# does not come up is an error.
orvenda_start_xvfb() {  # [LOG]
    local log=${1:-/dev/null} n pid
    for n in $(seq 90 140); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
        pid=$!
        for _ in $(seq 300); do
            if orvenda_xvfb_serves "$n" "$pid"; then
                export DISPLAY=":$n"; ORVENDA_XVFB_PID=$pid
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            echo "xvfb: Xvfb on :$n did not come up within 30 s (its output: $log)" >&2
            return 1
        fi
        wait "$pid" 2>/dev/null || true
        if [ ! -e "/tmp/.X$n-lock" ]; then
            echo "xvfb: Xvfb on :$n ended at once (is Xvfb installed? run cmake/install-deps.sh;" \
                 "its output: $log)" >&2
            return 1
        fi
        # Another run took :$n meanwhile: try the next.
    done
    echo "xvfb: no free X display between :90 and :140 for Xvfb" >&2
    return 1
}
