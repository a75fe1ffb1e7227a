#!/usr/bin/env bash
# Uses the window example as a person would, on a virtual X server with real
# pointer and key events: moves over and clicks each button, presses a button
# and drags off it before releasing (no click), cancels a press and a held
# Space with Escape, walks the buttons with Tab and Shift+Tab, waits for the
# timer to tick, resizes the window, and closes it with CLOSER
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

# Positions in the window: the buttons' middles at the window's first size
# (examples/window/Design.h).
toggle=(100 45)
timer=(100 115)
reset=(100 185)
close=(314 326)
off_buttons=(100 250)

start_server
start_program "mox GUI" "$program" --screenshot "$screenshot"

# Hides the info panel: the main panel takes its place.
click "${toggle[@]}"
expect "focus toggle" "pressed toggle" "released toggle" "clicked toggle" "layout 640x480"

click "${timer[@]}"
expect "focus timer" "pressed timer" "released timer" "clicked timer" "timer tick 3"

click "${reset[@]}"
expect "focus reset" "pressed reset" "released reset" "clicked reset" "timer tick 1"

# Closing the dialog destroys the close button inside its own click.
click "${close[@]}"
expect "focus close" "pressed close" "released close" "clicked close"

# Stops the timer.
click "${timer[@]}"
expect "focus timer" "pressed timer" "released timer" "clicked timer"

# Pressed, then released off the button: no click.
move "${toggle[@]}"
input mousedown 1
expect "focus toggle" "pressed toggle"
move "${off_buttons[@]}"
input mouseup 1
expect "released toggle"

# Escape cancels a press: "Released" at once, and the release of the button
# after it clicks nothing.
move "${toggle[@]}"
input mousedown 1
expect "pressed toggle"
input key Escape
expect "released toggle"
input mouseup 1

# Tab follows the order in which the buttons were made, wrapping around
# (the close button is gone); Shift+Tab goes back.
input key Tab
expect "focus timer"
input key Tab
expect "focus reset"
input key Tab
expect "focus toggle"
input key shift+Tab
expect "focus reset"

# Space holds the button until it comes up; Escape cancels the hold, and
# Space coming up then clicks nothing. Tab gives the toggle button the
# focus back.
input keydown space
expect "pressed reset"
input key Escape
expect "released reset"
input keyup space
input key Tab
expect "focus toggle"

# Space clicks the toggle button, which shows the info panel again.
input key space
expect "pressed toggle" "released toggle" "clicked toggle" "layout 640x480"

# The layout follows the window.
input windowsize --sync "$window" 800 560
expect "layout 800x560"

# The pointer rests on the timer button, hovered, while the toggle button
# keeps the focus that its press gave it. Then the window is closed.
move "${timer[@]}"
close_window "$closer"
