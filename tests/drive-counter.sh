#!/usr/bin/env bash
# Uses the README's counter program as a person would, on a virtual X server
# with real pointer and key events: clicks "+" twice and "-" once, clicks
# the focused "-" with Enter, moves with Tab and Shift+Tab and clicks with
# Space, cancels a held Space and a held press with Escape, starts the timer
# and waits for two of its steps, then closes the window with CLOSER
# (tests/support/CloseWindow.cpp). Fails, saying why, unless each line the
# program writes is the one expected next.
#
#   tests/drive-counter.sh PROGRAM CLOSER
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM CLOSER" >&2
    exit 2
fi
program=$1
closer=$2
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
log=$scratch/stderr.log

# The buttons' middles (examples/counter/main.cpp).
less=(60 75)
more=(160 75)
automatic=(260 75)

start_server
start_program Counter "$program"

click "${more[@]}"
expect_exactly "count 1"
click "${more[@]}"
expect_exactly "count 2"
click "${less[@]}"
expect_exactly "count 1"
# The press gave "-" the focus, and Enter clicks it.
input key Return
expect_exactly "count 0"
# Tab goes to the next button made, "+"; Space clicks when it comes up.
input key Tab space
expect_exactly "count 1"
# Escape cancels a held Space: nothing is counted, and Shift+Tab goes back
# to "-", which Enter clicks.
input keydown space key Escape keyup space key shift+Tab Return
expect_exactly "count 0"
# A held press that Escape cancels counts nothing either.
move "${more[@]}"
input mousedown 1 key Escape mouseup 1
click "${automatic[@]}"
expect_exactly "count 1" "count 2"
close_window "$closer"
