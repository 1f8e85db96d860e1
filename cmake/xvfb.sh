# Sourced by wine-env.sh and test.sh: orvenda_start_xvfb starts an Xvfb on
# a free display, exports DISPLAY and sets ORVENDA_XVFB_PID.

# The first free display from :90 on gets an Xvfb; one that another run takes
# at the same moment is skipped. An Xvfb that does not come up is an error.
orvenda_start_xvfb() {
    local n pid
    for n in $(seq 90 140); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 300); do
            if [ -e "/tmp/.X11-unix/X$n" ]; then
                export DISPLAY=":$n"; ORVENDA_XVFB_PID=$pid
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            echo "xvfb: Xvfb on :$n did not come up within 30 s" >&2
            return 1
        fi
        wait "$pid" 2>/dev/null || true
        if [ ! -e "/tmp/.X$n-lock" ]; then
            echo "xvfb: Xvfb on :$n ended at once (is Xvfb installed? run cmake/install-deps.sh)" >&2
            return 1
        fi
        # Another run took :$n meanwhile: try the next.
    done
    echo "xvfb: no free X display between :90 and :140 for Xvfb" >&2
    return 1
}
