#!/usr/bin/env bash
# Instructions per object of one drawing pass, counted by callgrind: unlike
# times, the counts repeat exactly whatever else the machine is doing.
# Usage: bench/instructions.sh path/to/moxgui_bench
set -euo pipefail
bench=$1
objects=4096
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Inclusive instructions of one call of the function named by $2 in run $1.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" \
        --benchmark_filter="^$1/objects:$objects/gl:0\$" --benchmark_min_time=0 >/dev/null 2>&1
    callgrind_annotate --inclusive=yes "$out" 2>/dev/null | grep -m1 "$2" | awk '{gsub(",", "", $1); print $1}'
}

baseline=$(count BaselinePass 'BaselineDraw(')
toplevel=$(count TopLevelPass 'Application::Wait()')
tree=$(count TreePass 'Application::Wait()')
awk -v n="$objects" -v b="$baseline" -v t="$toplevel" -v r="$tree" 'BEGIN {
    printf "instructions per object over %d objects, no context current\n", n
    printf "  baseline   %6.1f\n", b / n
    printf "  top-level  %6.1f  (%.3f x baseline)\n", t / n, t / b
    printf "  tree       %6.1f  (%.3f x baseline)\n", r / n, r / b
}'
