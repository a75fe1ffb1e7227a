#!/usr/bin/env bash
# Uses the gallery as a person would, on a virtual X server with real
# pointer and key events: types a name into the text field, clicks "OK",
# ticks "Remember me", picks "Large", drags the slider, scrolls the list by
# the wheel and then to its end by its scroll bar, opens the "More" tab with
# the pointer, steps the spin boxes by their buttons and types into one,
# drags the splitter, zooms the plot with the wheel, hides its legend,
# goes round back to "Basics" with Ctrl+Tab, switches to the dark theme,
# resizes the window and closes it with CLOSER
# (tests/support/CloseWindow.cpp). After each step it waits until the
# window shows the step (a pixel of the given colour, read back with
# ImageMagick's import) and keeps that picture as SHOTS/STEP.png. The
# program's standard error goes to LOG and its last frame to SCREENSHOT;
# the gallery test writes PLACES (where each widget is, and the colours
# that show each step, as shell assignments) and checks what comes out.
#
#   tests/drive-gallery.sh PROGRAM CLOSER PLACES SHOTS SCREENSHOT LOG
#
# Every wait ends with an event or after MOXGUI_WINDOW_WAIT seconds.
set -euo pipefail

if [ $# -ne 6 ]; then
    echo "usage: $0 PROGRAM CLOSER PLACES SHOTS SCREENSHOT LOG" >&2
    exit 2
fi
program=$1
closer=$2
places=$3
shots=$4
screenshot=$5
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
log=$6
# shellcheck disable=SC1090
. "$places"

start_server
start_program "Gallery" "$program" --screenshot "$screenshot"
expect_exactly "layout 640x480"
shot start "${probe_start[@]}"

click "${name_field[@]}"
input type --delay 20 hello
expect_exactly "TextChanged h" "TextChanged he" "TextChanged hel" "TextChanged hell" "TextChanged hello"

click "${ok_button[@]}"
expect_exactly "Clicked OK"
shot ok "${probe_ok[@]}"

click "${remember_caption[@]}"
expect_exactly "Toggled Remember me 1"
shot remember "${probe_remember[@]}"

click "${large_caption[@]}"
expect_exactly "Toggled Medium 0" "Toggled Large 1"
shot large "${probe_large[@]}"

drag "${slider_from[@]}" "${slider_to[@]}"
expect_exactly "ValueChanged $slider_value"
shot slider "${probe_slider[@]}"

move "${list_middle[@]}"
input click 5
expect_exactly "Scrolled $wheel_scroll"
drag "${thumb_from[@]}" "${thumb_to[@]}"
expect_exactly "Scrolled $last_scroll"
move "${rest[@]}"
shot list "${probe_list[@]}"

click "${more_tab[@]}"
expect_exactly "CurrentChanged 2 More"
shot more "${probe_more[@]}"
click "${count_up[@]}"
expect_exactly "ValueChanged Count 51"
click "${scale_up[@]}"
expect_exactly "ValueChanged Scale 1.25"
click "${count_field[@]}"
input key ctrl+a
input type --delay 20 75
expect_exactly "ValueChanged Count 7" "ValueChanged Count 75"
drag "${handle_from[@]}" "${handle_to[@]}"
expect_exactly "SplitterMoved $splitter_size"
shot splitter "${probe_splitter[@]}"
move "${plot_middle[@]}"
input click 4
expect_exactly "ViewChanged Plot"
click "${legend_caption[@]}"
expect_exactly "Toggled Legend 0"
input key ctrl+Tab
expect_exactly "CurrentChanged 0 Basics"
shot basics "${probe_basics[@]}"

click "${dark_caption[@]}"
expect_exactly "Toggled Dark theme 1"
shot dark "${probe_dark[@]}"

input windowsize --sync "$window" 800 560
expect_exactly "layout 800x560"
shot resized "${probe_resized[@]}"

close_window "$closer"
