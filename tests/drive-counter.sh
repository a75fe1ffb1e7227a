#!/usr/bin/env bash
# Uses the README's counter program as a person would, on a virtual X server
# with real pointer and key events: clicks "+" twice and "-" once, clicks
# the focused "-" again with Enter, starts the timer and waits for two of
# its steps, then closes the window with CLOSER (tests/support/CloseWindow.cpp).
# Fails, saying why, unless every line the program writes comes as expected.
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
less=(60 60)
more=(160 60)
automatic=(260 60)

start_server
start_program Counter "$program"

click "${more[@]}"
expect "count 1"
click "${more[@]}"
expect "count 2"
click "${less[@]}"
expect "count 1"
# The press gave "-" the focus.
input key Return
expect "count 0"
click "${automatic[@]}"
expect "count 1" "count 2"
close_window "$closer"
