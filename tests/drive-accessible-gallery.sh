#!/usr/bin/env bash
# Uses the gallery as a screen reader would, through AT-SPI alone: starts a
# virtual X server, a private D-Bus session with the AT-SPI bus on it, and
# the gallery, which publishes itself there; DRIVER (Debian's python3 with
# pyatspi, the client library that Orca uses) then walks and works its
# accessible tree, reading the lines the gallery writes on descriptor 4 and
# pressing keys with xdotool; finally the window is closed with CLOSER
# (tests/support/CloseWindow.cpp). The gallery's standard error goes to LOG.
#
#   tests/drive-accessible-gallery.sh PROGRAM CLOSER BUS_LAUNCHER DRIVER LOG
#
# Every wait ends with an event or after MOXGUI_WINDOW_WAIT seconds.
set -euo pipefail

if [ $# -ne 5 ]; then
    echo "usage: $0 PROGRAM CLOSER BUS_LAUNCHER DRIVER LOG" >&2
    exit 2
fi
program=$1
closer=$2
bus_launcher=$3
driver=$4
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
# shellcheck source=support/at-spi-session.sh
. "$(dirname "$0")/support/at-spi-session.sh"
log=$5

start_server
start_accessibility_bus "$bus_launcher"
start_program "Gallery" "$program"
expect_exactly "layout 640x480"
# Debian's own python3, which has pyatspi, whatever python3 comes first on PATH.
MOXGUI_WINDOW_WAIT=$bound /usr/bin/python3 "$driver" "$window" "$log" 4<&4 || fail "$(basename "$driver") failed"
close_window "$closer"
