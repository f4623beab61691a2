# Sourced by the accessibility benchmarks, with the command that runs the
# benchmark again: unless it already runs there, it runs on an X display and
# a session bus of its own (the accessibility bus starts on the first
# request), and the sourcing script ends with it.
#
#   . "$here/bench/a11y-session.sh" "$0" ARGUMENTS...
if [ -z "${KERBO_A11Y_BENCH_SESSION:-}" ]; then
    # A display number no other X server holds, above those the tests'
    # servers take (the lowest free ones): it also names the accessibility
    # bus's socket, which a session of another display of that number would
    # share.
    number=100
    while [ -e /tmp/.X$number-lock ] || [ -e /tmp/.X11-unix/X$number ]; do number=$(( number + 1 )); done
    display=:$number
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    until [ -e /tmp/.X11-unix/X$number ]; do
        kill -0 $xvfb 2>/dev/null || { echo "Xvfb did not start on $display" >&2; exit 1; }
        sleep 0.1
    done
    KERBO_A11Y_BENCH_SESSION=1 DISPLAY=$display \
        dbus-run-session -- "$@" 2> >(grep -v -e '^dbus-daemon' -e SpiRegistry >&2)
    exit
fi
