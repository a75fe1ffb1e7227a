#!/usr/bin/env bash
# Uses the README's question program as a person would, on a virtual X
# server with real pointer and key events: clicks "Delete…", whose handler
# waits for its message box, and answers with Return, with a click on "No"
# and with Escape; then clicks it once more and closes the window with
# CLOSER while the box waits. Fails unless the program prints each answer
# and ends well.
#
#   tests/drive-ask.sh PROGRAM CLOSER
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

# The button's middle (examples/usage/ask.cpp), and the box's "No" in the
# middle of the 400 by 240 window.
remove=(80 40)
no=(189 147)

start_server
start_program Ask "$program"

# The key and the clicks come after the click that opens the box, which
# the handler's wait delivers to it.
click "${remove[@]}"
input key Return
expect_exactly "Deleted"
click "${remove[@]}"
click "${no[@]}"
expect_exactly "Kept"
click "${remove[@]}"
input key Escape
expect_exactly "Kept"
click "${remove[@]}"
close_window "$closer"
last=$(tail -n 1 "$log")
if [ "$last" != "Not answered" ]; then
    fail "the last line is \"$last\", not \"Not answered\""
fi
