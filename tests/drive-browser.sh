#!/usr/bin/env bash
# Uses the file browser as a person would, on a virtual X server with real
# pointer and key events, over the tree ROOT that the browser test made:
# expands folders by their expander and by the keys, picks a directory,
# sorts its files by size both ways, filters them by typing, selects with
# clicks, Shift+click, Ctrl+A and Shift with the arrows, activates a file
# with Enter, and closes the window with CLOSER
# (tests/support/CloseWindow.cpp). After the selections it waits until the
# window shows them (a pixel of the given colour) and keeps the pictures in
# SHOTS. The program's standard error goes to LOG and its last frame to
# SCREENSHOT; the browser test writes PLACES (where to click, and what each
# step shows, as shell assignments) and checks what comes out.
#
#   tests/drive-browser.sh PROGRAM CLOSER ROOT PLACES SHOTS SCREENSHOT LOG
#
# Every wait ends with an event or after MOXGUI_WINDOW_WAIT seconds.
set -euo pipefail

if [ $# -ne 7 ]; then
    echo "usage: $0 PROGRAM CLOSER ROOT PLACES SHOTS SCREENSHOT LOG" >&2
    exit 2
fi
program=$1
closer=$2
root=$3
places=$4
shots=$5
screenshot=$6
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
log=$7
# shellcheck disable=SC1090
. "$places"

start_server
# The files' times are shown in UTC, as the test made them.
export TZ=UTC
start_program Browser "$program" --screenshot "$screenshot" "$root"
expect_exactly "Directory .: 2 files"

# The tree: gamma by its expander; then its first child by Right, which
# expands that next, Down to its child, and Left back to its parent.
click "${gamma_expander[@]}"
expect_exactly "Expanded gamma"
click "${gamma_row[@]}"
expect_exactly "Directory gamma: 5 files"
input key Right
expect_exactly "Directory gamma/sub: 3 files"
input key Right
expect_exactly "Expanded gamma/sub"
input key Down
expect_exactly "Directory gamma/sub/deep: 1 file"
input key Left
expect_exactly "Directory gamma/sub: 3 files"
click "${beta_row[@]}"
expect_exactly "Directory beta: 2000 files"

# The table: by size, up and then down; then filtered as the name is typed.
click "${size_title[@]}"
expect_exactly "Sorted Size ascending, first $smallest"
click "${size_title[@]}"
expect_exactly "Sorted Size descending, first $largest"
click "${filter_field[@]}"
input type --delay 20 b01
expect_exactly "Filter b: 2000 files" "Filter b0: 1000 files" "Filter b01: 100 files"

# Rows: a click, Shift+click, Ctrl+A, a click again and Shift+Down.
click "${table_row0[@]}"
expect_exactly "Selected 1"
input keydown shift
click "${table_row4[@]}"
input keyup shift
expect_exactly "Selected 5"
shot five "${probe_five[@]}"
input key ctrl+a
expect_exactly "Selected 100"
shot all "${probe_all[@]}"
click "${table_row1[@]}"
expect_exactly "Selected 1"
input key shift+Down shift+Down shift+Down
expect_exactly "Selected 2" "Selected 3" "Selected 4"
input key Return
expect_exactly "Activated $activated"
move "${rest[@]}"
shot last "${probe_last[@]}"

close_window "$closer"
