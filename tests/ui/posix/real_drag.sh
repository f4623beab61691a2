#!/usr/bin/env bash
# A real drag on a real X server: the built program on an Xvfb of its own, a
# file dragged onto it from another X client (DragSource) with the pointer
# moved by XTEST, as a user moves it. The window must open the file (its
# name in the title) and have the keyboard, and the drop must have been
# answered with "copy".
#
#   real_drag.sh DRAG_SOURCE WHERE PROGRAM [ARGUMENT...]
#
# WHERE: "menu" drops on the menu bar, "middle" in the middle of the window
# (where a frame of its own, as Wine draws one, moves the menu bar). With
# REAL_DRAG_FOCUS=report a window without the keyboard is only reported.
set -euo pipefail
source=$1
where=$2
shift 2
work=$(mktemp -d)
server=
app=
drag=
finish() {
    [[ -n $drag ]] && kill "$drag" 2> /dev/null
    [[ -n $app ]] && kill "$app" 2> /dev/null
    [[ -n $server ]] && kill "$server" 2> /dev/null
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$work/display" > "$work/xvfb.log" 2>&1 &
server=$!
read -r -t 30 number < "$work/display" || fail "Xvfb: $(cat "$work/xvfb.log")"
export DISPLAY=:$number QT_QPA_PLATFORM=xcb HOME=$work XDG_RUNTIME_DIR=$work
unset XDG_CURRENT_DESKTOP

printf 'Breite\tL\xe4nge\r\n48,1234567\t11,7654321\r\n' > "$work/gezogen.txt"

"$@" > "$work/program.log" 2>&1 &
app=$!
# A fresh Wine prefix takes a while before its first window.
window=$(timeout 150 xdotool search --sync --onlyvisible --name 'Kerbo Waypointkonverter' | head -n 1)
[[ -n $window ]] || fail "no window: $(cat "$work/program.log")"

"$source" "$work/gezogen.txt" > "$work/source.out" 2> "$work/source.log" &
drag=$!
timeout 30 xdotool search --sync --onlyvisible --name 'Ziehquelle' > /dev/null || fail "no drag source"

eval "$(xdotool getwindowgeometry --shell "$window")"
if [[ $where == menu ]]; then
    to_x=$((X + 170)) to_y=$((Y + 8))
else
    to_x=$((X + WIDTH / 2)) to_y=$((Y + HEIGHT / 2))
fi
# Press on the source, move in steps onto the window, and let go there.
xdotool mousemove 50 50 mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((50 + (to_x - 50) * step / 8)) $((50 + (to_y - 50) * step / 8))
    sleep 0.1
done
sleep 0.3
xdotool mousemove $((to_x + 2)) $((to_y + 1))
sleep 0.3
xdotool mouseup 1
for _ in $(seq 300); do
    [[ -s $work/source.out ]] && break
    sleep 0.1
done
answer=$(cat "$work/source.out")
[[ $answer == copy ]] || fail "the drop was answered with \"$answer\", not \"copy\""
timeout 30 xdotool search --sync --name 'gezogen\.txt' > /dev/null || fail "the dropped file is not in the title: $(xdotool getwindowname "$window"); $(cat "$work/program.log")"
focus=$(xdotool getwindowfocus)
if [[ $focus != "$window" ]]; then
    what="the window does not have the keyboard: X focus on $focus ($(xdotool getwindowname "$focus" 2>&1)), the window is $window"
    # Wine without a window manager leaves X's focus where it was, whatever
    # the program asks of Windows: there it is only told.
    [[ ${REAL_DRAG_FOCUS:-} == report ]] && echo "NOTE: $what" || fail "$what"
fi
echo "PASS: the dropped file opened, answered with copy"
