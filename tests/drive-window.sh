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
# seconds (60 by default), even while the program keeps writing.
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: $0 PROGRAM CLOSER SCREENSHOT [LOG]" >&2
    exit 2
fi
program=$1
closer=$2
screenshot=$3
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
log=${4:-$scratch/stderr.log}

# Positions in the window: the buttons' middles (examples/window/Layout.h).
toggle=(100 85)
timer=(100 155)
close=(314 326)
off_buttons=(100 250)

start_server
start_program "mox GUI" "$program" --screenshot "$screenshot"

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
close_window "$closer"
