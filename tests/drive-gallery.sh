#!/usr/bin/env bash
# Uses the gallery as a person would, on a virtual X server with real
# pointer and key events: types a name into the text field, clicks "OK",
# ticks "Remember me", picks "Large", drags the slider, scrolls the list by
# the wheel and then to its end by its scroll bar, opens the "More" tab with
# the pointer, steps the spin boxes by their buttons and types into one,
# drags the splitter, zooms the plot with the wheel, hides its legend,
# goes round back to "Basics" with Ctrl+Tab, waits for the tooltip of "OK",
# walks the menus with the pointer and the keyboard (Edit's Cut and Paste
# on the name field, and a press on Help dragged to About), picks sizes in
# the combo box, opens and closes the About box with Enter and with Escape,
# switches to the dark theme, resizes the window and ends the program with
# Ctrl+Q, File's Quit. After each step it waits until the window shows the
# step (a pixel of the given colour, read back with ImageMagick's import)
# and keeps that picture as SHOTS/STEP.png. The
# program's standard error goes to LOG and its last frame to SCREENSHOT;
# the gallery test writes PLACES (where each widget is, and the colours
# that show each step, as shell assignments) and checks what comes out.
#
#   tests/drive-gallery.sh PROGRAM PLACES SHOTS SCREENSHOT LOG
#
# Every wait ends with an event or after MOXGUI_WINDOW_WAIT seconds.
set -euo pipefail

if [ $# -ne 5 ]; then
    echo "usage: $0 PROGRAM PLACES SHOTS SCREENSHOT LOG" >&2
    exit 2
fi
program=$1
places=$2
shots=$3
screenshot=$4
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
log=$5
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

# Rests on OK until its tooltip shows.
move "${rest[@]}"
move "${ok_button[@]}"
shot tooltip "${probe_tooltip[@]}"

# The menus with the pointer: File, then Edit by moving along the bar, and
# View, where resting on Theme opens its submenu, whose Light is clicked.
click "${file_title[@]}"
shot file "${probe_file[@]}"
move "${edit_title[@]}"
shot edit "${probe_edit[@]}"
move "${view_title[@]}"
move "${theme_item[@]}"
shot theme "${probe_theme[@]}"
click "${light_item[@]}"
expect_exactly "Triggered Light"

# The menus with the keyboard, from F10: Edit's Cut and Paste act on the
# name field, then File's Open….
click "${name_field[@]}"
input key ctrl+a
input key F10 Right Down Down Down Return
expect_exactly "Triggered Cut" "TextChanged "
input key F10 Right Down End Return
expect_exactly "Triggered Paste" "TextChanged hello"
input key F10 Down Down Return
expect_exactly "Triggered Open…"

# The combo box: a pick in its list with the pointer, then Up without
# opening it, then Alt+Down, Down and Enter in its list.
click "${size_combo[@]}"
shot size_list "${probe_size_list[@]}"
click "${size_large[@]}"
expect_exactly "CurrentChanged 2 Large"
input key Up
expect_exactly "CurrentChanged 1 Medium"
input key alt+Down Down Return
expect_exactly "CurrentChanged 2 Large"

# The About box, opened from Help with the pointer and closed with Enter,
# then from the keyboard and closed with Escape, then by a press on Help
# dragged to About and released there, and closed with Enter.
click "${help_title[@]}"
click "${about_item[@]}"
expect_exactly "Triggered About"
shot about "${probe_about[@]}"
input key Return
expect_exactly "Finished About OK"
input key F10 Left Down Return
expect_exactly "Triggered About"
input key Escape
expect_exactly "Finished About OK"
drag "${help_title[@]}" "${about_item[@]}"
expect_exactly "Triggered About"
input key Return
expect_exactly "Finished About OK"

click "${dark_caption[@]}"
expect_exactly "Toggled Dark theme 1"
shot dark "${probe_dark[@]}"

input windowsize --sync "$window" 800 560
expect_exactly "layout 800x560"
shot resized "${probe_resized[@]}"

# Ctrl+Q, File's Quit, ends the program; the list's scroll at the new size
# comes before.
input key ctrl+q
expect "Triggered Quit"
wait_for_end
