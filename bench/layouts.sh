#!/usr/bin/env bash
# A row, a column and a 100 x 100 grid of 10,000 widgets resized, the
# toolkit's (ApplyFlat, with ApplyNested, ApplyNestedKeepingHints and
# SetAreaOnly beside it) and Qt 5's layouts' (moxgui_qt_layouts_peer),
# interleaved, each pinned to one core: the median per widget of the
# repetitions, in nanoseconds.
# Usage: bench/layouts.sh BUILD_DIR [REPETITIONS [CORE]]
set -euo pipefail
build=$1
repetitions=${2:-9}
core=${3:-3}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for _ in $(seq "$repetitions"); do
    taskset -c "$core" "$build/bench/moxgui_bench" --benchmark_filter='^(ApplyFlat|ApplyNested|ApplyNestedKeepingHints|SetAreaOnly)/' 2>/dev/null |
        awk '/per_widget=/ { match($0, /per_widget=[0-9.]+/); print $1, substr($0, RSTART + 11, RLENGTH - 11) }' >>"$results"
    QT_QPA_PLATFORM=offscreen taskset -c "$core" "$build/bench/moxgui_qt_layouts_peer" 21 2>/dev/null |
        awk '{ print "Qt/" $1, $2 }' >>"$results"
done
sort -k1,1 -k2,2n "$results" | awk '
    { values[$1, ++count[$1]] = $2 }
    END { for (name in count) printf "%-34s %7.1f ns per widget (median of %d)\n", name, values[name, int((count[name] + 1) / 2)], count[name] }' |
    sort
