#!/usr/bin/env bash
# Runs a program with its arguments on a virtual X server and a private
# D-Bus session with the AT-SPI bus of their own, and ends with the
# program's status; all of them are stopped whatever happens.
#
#   tests/run-under-at-spi.sh BUS_LAUNCHER PROGRAM [ARGUMENT...]
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BUS_LAUNCHER PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
bus_launcher=$1
shift
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
# shellcheck source=support/at-spi-session.sh
. "$(dirname "$0")/support/at-spi-session.sh"
log=$scratch/stderr.log

start_server
start_accessibility_bus "$bus_launcher"
# As for the examples' tests, leaks are left to the other tests: the OpenGL
# driver leaks from code that it unloads before the check.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout "$bound" "$@"
