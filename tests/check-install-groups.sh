#!/usr/bin/env bash
# Fails unless the packages that scripts/install-deps.sh installs for the
# demo are exactly those the README's table lists for the library and the
# demo, so that the demo command installs nothing the table does not name.
#
#   tests/check-install-groups.sh README SCRIPT
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 README SCRIPT" >&2
    exit 2
fi
readme=$1
script=$2

# The Debian package names in backquotes in the last column (part, group,
# packages) of the table's rows of those parts.
listed=$(grep -E '^\| the (library|demo) \|' "$readme" | cut -d '|' -f 4 | grep -oE '`[a-z0-9][a-z0-9+.-]*`' | tr -d '`' | sort -u)
installed=$(bash "$script" --list demo | sort -u)
if [ -z "$listed" ]; then
    echo "$(basename "$0"): no packages on the rows of the library and the demo in $readme" >&2
    exit 1
fi
if [ "$listed" != "$installed" ]; then
    echo "$(basename "$0"): the demo group installs what the README's table does not list, or the reverse" >&2
    diff <(echo "$listed") <(echo "$installed") | sed 's/^</    README only:/; s/^>/    script only:/' | grep only >&2
    exit 1
fi
