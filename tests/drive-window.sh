#!/usr/bin/env bash
# Uses the window example as a person would, on a virtual X server with real
# pointer and key events: moves over and clicks each button, presses a button
# and drags off it before releasing (no click), activates a button with Tab
# and Space, waits for the timer to tick, and closes the window with CLOSER
# (tests/support/CloseWindow.cpp), as a window manager's close button does.
# The program's standard error goes to LOG and its last frame to SCREENSHOT;
# the window test checks both.
#
#   tests/drive-window.sh PROGRAM CLOSER SCREENSHOT [LOG]
#
# Every wait ends with an event (the server's display number, the window, a
# line of the program, the end of its output) or after MOXGUI_WINDOW_WAIT
# seconds (60 by default). The X server and the program are stopped whatever happens.
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: $0 PROGRAM CLOSER SCREENSHOT [LOG]" >&2
    exit 2
fi
program=$1
closer=$2
screenshot=$3
bound=${MOXGUI_WINDOW_WAIT:-60}
scratch=$(mktemp -d)
log=${4:-$scratch/stderr.log}
: >"$log"
server=
app=

stop() {
    if [ -n "$app" ]; then
        kill -KILL "$app" 2>/dev/null || true
    fi
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
    fi
    wait || true
    rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 1' HUP INT TERM

# Keeps the rest of the program's lines, once it has ended or been stopped.
drain() {
    if [ -n "$app" ]; then
        kill -KILL "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        app=
    fi
    if { true <&4; } 2>/dev/null; then
        cat <&4 >>"$log"
    fi
}

fail() {
    echo "drive-window: $*" >&2
    drain
    if [ -s "$log" ]; then
        echo "drive-window: the program's standard error:" >&2
        sed 's/^/    /' "$log" >&2
    fi
    exit 1
}

# The X server writes its display number on descriptor 3 once it accepts
# clients; it picks a free number itself.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>"$scratch/xvfb.log" &
server=$!
display=
read -r -t "$bound" display <"$scratch/display" || true
if [ -z "$display" ]; then
    fail "Xvfb did not start within $bound s: $(cat "$scratch/xvfb.log")"
fi
export DISPLAY=":$display"

# The program's standard error is read line by line as it comes. Under
# AddressSanitizer, leaks are left to the other tests: the system's OpenGL
# driver leaks a few bytes from code that it unloads before the check, where
# no suppression can name them.
mkfifo "$scratch/stderr"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$program" --screenshot "$screenshot" >/dev/null 2>"$scratch/stderr" &
app=$!
exec 4<"$scratch/stderr"

window=$(timeout "$bound" xdotool search --sync --onlyvisible --name '^mox GUI$' | head -n 1) || true
if [ -z "$window" ]; then
    if kill -0 "$app" 2>/dev/null; then
        fail "no window within $bound s"
    fi
    fail "the program ended before its window appeared"
fi

# Reads the program's lines until each of the given ones has come, in order.
expect() {
    local wanted line deadline=$((SECONDS + bound))
    for wanted in "$@"; do
        while :; do
            if ! IFS= read -r -t "$((deadline - SECONDS > 0 ? deadline - SECONDS : 1))" line <&4; then
                fail "no line \"$wanted\" within $bound s"
            fi
            printf '%s\n' "$line" >>"$log"
            if [ "$line" = "$wanted" ]; then
                break
            fi
        done
    done
}

input() {
    timeout "$bound" xdotool "$@" || fail "xdotool $* failed"
}

# Positions in the window: the buttons' middles (examples/window/Layout.h).
toggle=(100 85)
timer=(100 155)
close=(314 326)
off_buttons=(100 250)

move() {
    input mousemove --window "$window" --sync "$1" "$2"
}

click() {
    move "$@"
    input click 1
}

input windowfocus --sync "$window"

click "${toggle[@]}"
expect "pressed toggle" "released toggle" "clicked toggle"

click "${timer[@]}"
expect "pressed timer" "released timer" "clicked timer" "timer tick 3"

# Closing the dialog destroys the close button inside its own click.
click "${close[@]}"
expect "pressed close" "released close" "clicked close"

# The focus went with the close button: Tab reaches the toggle button first,
# then the timer button, and Space clicks it, which stops the timer.
input key Tab Tab space
expect "clicked timer"

# Pressed, then released off the button: no click.
move "${toggle[@]}"
input mousedown 1
expect "pressed toggle"
move "${off_buttons[@]}"
input mouseup 1
expect "released toggle"

# The pointer rests on the timer button, hovered, while the toggle button
# keeps the focus that its press gave it. Then the window is closed.
move "${timer[@]}"
timeout "$bound" "$closer" "$window" || fail "$closer $window failed"

# The program's standard error closes when it ends.
status=0
while :; do
    IFS= read -r -t "$bound" line <&4 || {
        status=$?
        break
    }
    printf '%s\n' "$line" >>"$log"
done
if [ "$status" -gt 128 ]; then
    fail "the program did not end within $bound s of the request to close its window"
fi
status=0
wait "$app" || status=$?
app=
if [ "$status" -ne 0 ]; then
    fail "the program ended with status $status"
fi
