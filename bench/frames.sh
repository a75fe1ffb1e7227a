#!/usr/bin/env bash
# The CPU time per changed frame of the gallery's window, the toolkit's
# partial and whole frames beside Qt 5 Widgets' and Dear ImGui's, in each
# scenario: medians of
# interleaved repetitions, each program pinned to one core, each on an X
# server of its own (tests/run-under-x.sh).
# Usage: bench/frames.sh BUILD_DIR [REPETITIONS [FRAMES [CORE]]]
set -euo pipefail
build=$1
repetitions=${2:-9}
frames=${3:-300}
core=${4:-3}
here=$(dirname "$0")
results=$(mktemp)
trap 'rm -f "$results"' EXIT

run() {
    "$here/../tests/run-under-x.sh" taskset -c "$core" "$@" 2>/dev/null | grep "ms per frame"
}

for _ in $(seq "$repetitions"); do
    for scenario in value scroll wheel; do
        run "$build/bench/moxgui_frames_bench" "$scenario" "$frames" >>"$results"
        run "$build/bench/moxgui_frames_bench" "$scenario" "$frames" --whole-frames >>"$results"
        run "$build/bench/moxgui_qt_frames_peer" "$scenario" "$frames" >>"$results"
        run "$build/bench/moxgui_imgui_frames_peer" "$scenario" "$frames" >>"$results"
    done
done
# Lines read "SCENARIO KIND MS ms per frame"; the median of each pair.
sort -k1,1 -k2,2 -k3,3g "$results" | awk '
    { key = $1 " " $2; values[key, ++count[key]] = $3 }
    END {
        for (key in count) {
            n = count[key]
            median = (n % 2) ? values[key, (n + 1) / 2] : (values[key, n / 2] + values[key, n / 2 + 1]) / 2
            printf "%-16s %.3f ms per frame (median of %d)\n", key, median, n
        }
    }' | sort
