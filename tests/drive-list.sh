#!/usr/bin/env bash
# Uses the README's list program as a person would, on a virtual X server
# with real pointer events: clicks a row, scrolls two notches of the wheel
# and clicks the row now at the same place, then closes the window with
# CLOSER. Fails unless the program prints each clicked row's text.
#
#   tests/drive-list.sh PROGRAM CLOSER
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
log=$scratch/output.log

start_server
# The program prints to standard output: its lines are read as the others'.
start_program Rows sh -c 'exec "$0" 1>&2' "$program"

# Rows 22 pixels high, from y = 1: the third row's middle.
click 100 56
expect_exactly "Row 3"
# Three rows a notch.
move 100 56
input click 5 click 5
click 100 56
expect_exactly "Row 9"
close_window "$closer"
