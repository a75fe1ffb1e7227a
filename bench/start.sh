#!/usr/bin/env bash
# Start to first frame of the gallery, the toolkit's and its Qt 5 peer's,
# interleaved on one X server, each pinned to one core: the wall-clock time
# from just before the program is started to its first frame shown, median
# of the repetitions, in milliseconds.
# Usage: bench/start.sh BUILD_DIR [REPETITIONS [CORE]]
set -euo pipefail
build=$1
repetitions=${2:-9}
core=${3:-3}
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
server=$!
trap 'kill "$server"' EXIT
sleep 1
export DISPLAY=$display
results=$(mktemp)
for _ in $(seq "$repetitions"); do
    for program in moxgui_frames_bench moxgui_qt_frames_peer; do
        begun=$(date +%s%N)
        shown=$(taskset -c "$core" "$build/bench/$program" start 2>/dev/null | awk '/first-frame-at/ { print $2 }')
        echo "$program $(((shown - begun) / 1000))" >>"$results"
    done
done
sort -k1,1 -k2,2n "$results" | awk '
    { values[$1, ++count[$1]] = $2 }
    END { for (name in count) printf "%-22s %.1f ms (median of %d)\n", name, values[name, int((count[name] + 1) / 2)] / 1000, count[name] }'
rm -f "$results"
