#!/usr/bin/env bash
# Whole-process timing of Open with a screen reader's listener running:
# bench_open opens generated lists of 1,000,000 and 10,000,000 lines in the
# real window on a virtual X display, once without accessibility and once
# with it on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) while an AT-SPI listener
# takes every text change, caret move and focus event. Afterwards the
# listener asks the program, over the accessibility bus, for both areas'
# character counts and the line at the caret: a program that the bus has
# dropped answers nothing. Prints the median of RUNS opens for each, their
# ratio (goal: at most 1.2) and what the listener heard.
#
#   bench/a11y-open.sh [BENCH_OPEN] [RUNS] [LINES...]
#       (defaults: build/bench/bench_open, 3, 1000000 10000000)
#
# Needs xvfb, dbus, at-spi2-core and python3-pyatspi.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench=$(realpath "${1:-$here/build/bench/bench_open}")
runs=${2:-3}
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)
python=/usr/bin/python3

# A display and a session bus of our own.
. "$here/bench/a11y-session.sh" "$0" "$bench" "$runs" "${sizes[@]}"
work=$(mktemp -d "${TMPDIR:-/tmp}/kerbo-a11y-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb

cat > "$work/listen.py" <<'PY'
# Takes every event a screen reader takes of text areas; prints what it
# heard when ended.
import signal, sys
import pyatspi
heard = {"events": 0, "characters": 0, "longest": 0}
def take(event):
    heard["events"] += 1
    data = event.any_data if isinstance(event.any_data, str) else ""
    heard["characters"] += len(data)
    heard["longest"] = max(heard["longest"], len(data))
def stop(*_):
    print("%(events)d %(characters)d %(longest)d" % heard, flush=True)
    pyatspi.Registry.stop()
signal.signal(signal.SIGTERM, stop)
for kind in ("object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
             "focus:", "object:state-changed:focused"):
    pyatspi.Registry.registerEventListener(take, kind)
print("ready", flush=True)
pyatspi.Registry.start()
PY

cat > "$work/ask.py" <<'PY'
# Asks the program's text areas over the bus: their character counts and
# the line at each caret. Prints "reachable A B" or "unreachable".
import sys, time
import pyatspi
def areas():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != sys.argv[1]:
            continue
        found = []
        for a in pyatspi.findAllDescendants(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT):
            found.append(a.queryText())
        return found
    return []
try:
    texts = areas()
    counts = [t.characterCount for t in texts]
    for t in texts:
        t.getTextAtOffset(t.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    print("reachable" if len(counts) == 2 else "unreachable", *counts)
except Exception as error:
    print("unreachable", str(error).replace(" ", "_"))
PY

# One open; prints "seconds heard-events heard-characters longest reachable counts".
open_once() {
    local lines=$1 mode=$2 listener= fifo=$work/hold
    rm -f "$fifo"; mkfifo "$fifo"
    # Emptied here: a background job's redirection empties its file only
    # when the job gets to it, and until then the last run's answer stands.
    : > "$work/heard"; : > "$work/opened"
    if [ "$mode" = a11y ]; then
        "$python" "$work/listen.py" > "$work/heard" &
        listener=$!
        until grep -q ready "$work/heard" 2>/dev/null; do sleep 0.2; done
        export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    else
        unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    fi
    "$bench" "$lines" --hold < "$fifo" > "$work/opened" 2>/dev/null &
    local program=$!
    exec 3> "$fifo"
    until [ -s "$work/opened" ] || ! kill -0 $program 2>/dev/null; do sleep 0.2; done
    local seconds
    seconds=$(awk '{ print $2 }' "$work/opened")
    if [ -z "$seconds" ]; then
        echo "bench_open ended before the list of $lines lines was open ($mode)" >&2
        exit 1
    fi
    local answer="-"
    if [ "$mode" = a11y ]; then
        sleep 2 # what the listener still has to take
        answer=$(timeout 120 "$python" "$work/ask.py" "$(basename "$bench")" || echo unreachable timeout)
    fi
    exec 3>&-
    wait $program || true
    local heard="- - -"
    if [ -n "$listener" ]; then
        kill -TERM $listener; wait $listener || true
        heard=$(tail -n 1 "$work/heard")
    fi
    echo "$seconds $heard $answer"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%10s %12s %12s %7s %9s %11s %9s  %s\n' Zeilen "ohne [s]" "mit [s]" Faktor Ereignisse Zeichen "längstes" "danach"
for lines in "${sizes[@]}"; do
    : > "$work/plain"; : > "$work/a11y"
    for ((run = 0; run < runs; run++)); do
        open_once "$lines" plain >> "$work/plain"
        open_once "$lines" a11y >> "$work/a11y"
    done
    plain=$(awk '{ print $1 }' "$work/plain" | median)
    a11y=$(awk '{ print $1 }' "$work/a11y" | median)
    last=$(tail -n 1 "$work/a11y")
    read -r _ events characters longest answer <<< "$last"
    printf '%10s %12s %12s %7.2f %9s %11s %9s  %s\n' "$lines" "$plain" "$a11y" \
        "$(awk -v a="$a11y" -v p="$plain" 'BEGIN { print a / p }')" "$events" "$characters" "$longest" "$answer"
done
