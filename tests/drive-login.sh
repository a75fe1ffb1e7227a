#!/usr/bin/env bash
# Uses the README's login form as a person would, on a virtual X server with
# real key events: Tab into the user field, a name, Tab, a wrong password
# and Enter, the right one (Ctrl+A to type over the wrong one) and Enter,
# then Tab to "Log in" and Space, then closes the window with CLOSER
# (tests/support/CloseWindow.cpp). Fails, saying why, unless each line the
# program writes is the one expected next.
#
#   tests/drive-login.sh PROGRAM CLOSER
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

start_server
start_program "Log in" "$program"

# With no focus yet, Tab goes to the first field built, the user's.
input key Tab
input type ann
input key Tab
input type wrong
input key Return
expect_exactly "refused ann"
input key ctrl+a
input type secret
input key Return
expect_exactly "welcome ann"
input key Tab space
expect_exactly "welcome ann"
close_window "$closer"
