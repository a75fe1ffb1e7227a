#!/usr/bin/env bash
# Uses the text editor as a person would, on a virtual X server with real
# pointer and key events, over the files in FOLDER that the editor test
# made: opens notes.txt from the command line, types and saves by Ctrl+S,
# saves a copy by File ▸ Save As… with the pointer, takes a word back by
# Edit ▸ Undo with the pointer, answers Cancel and then Discard when Open
# asks about unsaved changes, opens the copy again, is refused bad.txt
# (not UTF-8), types, answers Cancel when Quit asks, and Discard when closing the
# window with CLOSER (tests/support/CloseWindow.cpp) asks. Fails, saying
# why, unless each line the program writes is the one expected next. The
# program's standard error goes to LOG and its last frame to SCREENSHOT;
# the pictures of the waits go to SHOTS; the test writes PLACES (where to
# click, and what shows at each wait, as shell assignments) and checks the
# files afterwards.
#
#   tests/drive-editor.sh PROGRAM CLOSER FOLDER PLACES SHOTS SCREENSHOT LOG
#
# Every wait ends with an event or after MOXGUI_WINDOW_WAIT seconds.
set -euo pipefail

if [ $# -ne 7 ]; then
    echo "usage: $0 PROGRAM CLOSER FOLDER PLACES SHOTS SCREENSHOT LOG" >&2
    exit 2
fi
program=$1
closer=$2
folder=$3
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
start_program Editor "$program" "$folder/notes.txt" --screenshot "$screenshot"
expect_exactly "Opened $folder/notes.txt: 4 lines"

# Typed at the end, and saved by the shortcut.
input key ctrl+End
input type --delay 20 "Typed here."
input key ctrl+s
expect_exactly "Saved $folder/notes.txt"

# A copy by File ▸ Save As…, with the pointer; the path typed over the one
# the dialog shows, selected.
click "${file_title[@]}"
click "${save_as_item[@]}"
shot path "${path_probe[@]}"
input type --delay 10 "$folder/copy.txt"
input key Return
expect_exactly "Saved $folder/copy.txt"

# A new line and a word, the word taken back by Edit ▸ Undo with the
# pointer, and saved: the copy ends with a line end.
input key Return
input type --delay 20 four
click "${edit_title[@]}"
click "${undo_item[@]}"
input key ctrl+s
expect_exactly "Saved $folder/copy.txt"

# Open asks about changes: Cancel keeps them, Discard lets another file in.
input type --delay 20 five
input key ctrl+o
expect_exactly "Asked to save changes"
click "${cancel_button[@]}"
expect_exactly "Cancelled"
input key ctrl+o
expect_exactly "Asked to save changes"
click "${discard_button[@]}"
expect_exactly "Discarded"
input type --delay 10 "$folder/copy.txt"
input key Return
expect_exactly "Opened $folder/copy.txt: 5 lines"

# A file that is not UTF-8 is refused, with a message that OK closes.
input key ctrl+o
input type --delay 10 "$folder/bad.txt"
input key Return
expect_exactly "Refused $folder/bad.txt"
shot refused "${message_probe[@]}"
input key Return

# Quit with changes asks; Cancel keeps the window.
input key ctrl+End
input type --delay 20 "Not saved."
input key ctrl+q
expect_exactly "Asked to save changes"
input key Escape
expect_exactly "Cancelled"
shot kept "${text_probe[@]}"

# Closing the window asks too; Discard ends the program.
timeout "$bound" "$closer" "$window" || fail "$closer $window failed"
expect_exactly "Asked to save changes"
click "${discard_button[@]}"
expect_exactly "Discarded" "Quit"
wait_for_end
