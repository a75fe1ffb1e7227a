#!/usr/bin/env bash
# Runs a program with its arguments on a virtual X server of its own, and
# ends with the program's status; the server is stopped whatever happens.
#
#   tests/run-under-x.sh PROGRAM [ARGUMENT...]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
bound=${MOXGUI_WINDOW_WAIT:-60}
# shellcheck source=support/x-session.sh
. "$(dirname "$0")/support/x-session.sh"
log=$scratch/stderr.log

start_server
# As for the examples' tests, leaks are left to the other tests: the OpenGL
# driver leaks from code that it unloads before the check. The bound is for
# one wait, not for the program, whose run may take many of them: a test
# program bounds each of its own waits, and CTest's timeout the whole.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
