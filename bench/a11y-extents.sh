#!/usr/bin/env bash
# Whole-process timing of a screen reader's question for the extents of a
# range: bench_open opens a generated list in the real window on a virtual
# X display with accessibility on, and a client asks InBox over the
# accessibility bus, as AT-SPI's GetRangeExtents, for the whole text
# (0, -1), for an out-of-range span (INT_MIN, INT_MAX) and for a screenful
# at the caret. Prints the seconds of each answer, or "timeout" where the
# bus gave up waiting (25 s) for it.
#
#   bench/a11y-extents.sh [BENCH_OPEN] [LINES...]
#       (defaults: build/bench/bench_open, 10000 1000000 10000000)
#
# Needs xvfb, dbus, at-spi2-core and python3-pyatspi.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench=$(realpath "${1:-$here/build/bench/bench_open}")
shift $(( $# > 1 ? 1 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 1000000 10000000)
python=/usr/bin/python3

# A display and a session bus of our own.
. "$here/bench/a11y-session.sh" "$0" "$bench" "${sizes[@]}"
work=$(mktemp -d "${TMPDIR:-/tmp}/kerbo-a11y-extents-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

cat > "$work/ask.py" <<'PY'
# Times GetRangeExtents over InBox, the first text area of the program.
import sys, time
import pyatspi
# The program may not be on the bus yet when its window shows.
def inbox():
    for attempt in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == sys.argv[1]:
                for area in pyatspi.findAllDescendants(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT):
                    return area.queryText()
        time.sleep(0.2)
    raise SystemExit("no text area")
text = inbox()
caret = text.caretOffset
answers = []
for start, end in ((0, -1), (-2**31, 2**31 - 1), (max(0, caret - 400), caret)):
    began = time.monotonic()
    try:
        text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS)
        answers.append("%.4f" % (time.monotonic() - began))
    except Exception:
        answers.append("timeout")
print(*answers)
PY

printf '%10s %14s %22s %14s\n' Zeilen "(0, -1) [s]" "(INT_MIN, INT_MAX) [s]" "Bildschirm [s]"
for lines in "${sizes[@]}"; do
    fifo=$work/hold
    rm -f "$fifo"; mkfifo "$fifo"
    : > "$work/opened"
    "$bench" "$lines" --hold < "$fifo" > "$work/opened" 2>/dev/null &
    program=$!
    exec 3> "$fifo"
    until [ -s "$work/opened" ] || ! kill -0 $program 2>/dev/null; do sleep 0.2; done
    answer=$(timeout 300 "$python" "$work/ask.py" "$(basename "$bench")" || echo "- - -")
    exec 3>&-
    # A program still busy with an answer the bus gave up on ends here.
    sleep 1
    kill $program 2>/dev/null || true
    wait $program 2>/dev/null || true
    read -r whole wide screen <<< "$answer"
    printf '%10s %14s %22s %14s\n' "$lines" "$whole" "$wide" "$screen"
done
