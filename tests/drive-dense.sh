#!/usr/bin/env bash
# Opens a program on a virtual X server whose resources say Xft.dpi: DPI, as
# a HiDPI desktop sets them, waits for its window titled TITLE, checks that
# the window is WIDTH by HEIGHT pixels, moves the pointer off it and closes
# it with CLOSER (tests/support/CloseWindow.cpp). The program is given
# --screenshot SCREENSHOT, so it writes its last frame there.
#
#   tests/drive-dense.sh PROGRAM CLOSER TITLE DPI WIDTH HEIGHT SCREENSHOT
set -euo pipefail

if [ $# -ne 7 ]; then
    echo "usage: $0 PROGRAM CLOSER TITLE DPI WIDTH HEIGHT SCREENSHOT" >&2
    exit 2
fi
program=$1
closer=$2
title=$3
dpi=$4
width=$5
height=$6
screenshot=$7
bound=${MOXGUI_WINDOW_WAIT:-60}
screen=1600x1200x24
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
log=$scratch/stderr.log

start_server
# GLFW reads the resources when it starts.
echo "Xft.dpi: $dpi" | timeout "$bound" xrdb -merge || fail "xrdb failed"
start_program "$title" "$program" --screenshot "$screenshot"
geometry=$(timeout "$bound" xdotool getwindowgeometry --shell "$window") || fail "no geometry of the window"
if ! grep -qx "WIDTH=$width" <<<"$geometry" || ! grep -qx "HEIGHT=$height" <<<"$geometry"; then
    fail "the window is not $width by $height pixels: $(tr '\n' ' ' <<<"$geometry")"
fi
input mousemove --sync 1590 1190
close_window "$closer"
