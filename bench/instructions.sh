#!/usr/bin/env bash
# Instructions per object of one drawing pass and of one hit test, per
# callback of one emit, and to lay out a line of text, counted by callgrind:
# unlike times, the counts repeat exactly whatever else the machine is doing.
# Usage: bench/instructions.sh path/to/moxgui_bench
set -euo pipefail
bench=$1
objects=10000
out=$(mktemp)
trap 'rm -f "$out" "$out.txt"' EXIT

# Instructions per call of the function whose name contains $2, over a short
# run of the benchmark $1 (of $3 seconds, when given): its inclusive count
# divided by its calls.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" \
        --benchmark_filter="^$1\$" --benchmark_min_time="${3:-0.05}" >/dev/null 2>&1
    callgrind_annotate --inclusive=yes --threshold=100 "$out" >"$out.txt" 2>/dev/null
    local inclusive calls
    inclusive=$(grep -m1 -F "$2" "$out.txt" | awk '{gsub(",", "", $1); print $1}')
    # A name is given once, on the first fn=(id) or cfn=(id) line of its id;
    # calls are listed under each caller as cfn=(id) then calls=N.
    calls=$(awk -v name="$2" '
        /^c?fn=\(/ {
            id = $1; sub(/^c?fn=/, "", id); sub(/\).*/, ")", id)
            if (index($0, name)) { wanted[id] = 1 }
            if ($0 ~ /^cfn=/) { current = id }
        }
        /^calls=/ && (current in wanted) { split($1, n, "="); total += n[2] }
        END { print total }' "$out")
    awk -v i="$inclusive" -v c="$calls" 'BEGIN { printf "%.1f", i / c }'
}

pass() {
    local trace=$1 label=$2 draw=$3 baseline toplevel tree
    baseline=$(count "BaselinePass/objects:$objects/gl:0/trace:$trace" "BaselineDraw<$draw>(")
    toplevel=$(count "TopLevelPass/objects:$objects/gl:0/trace:$trace" 'Application::Wait()')
    tree=$(count "TreePass/objects:$objects/gl:0/trace:$trace" 'Application::Wait()')
    awk -v n="$objects" -v b="$baseline" -v t="$toplevel" -v r="$tree" -v label="$label" 'BEGIN {
        printf "instructions per object of a pass over %d objects, no context current, %s\n", n, label
        printf "  baseline   %6.1f\n", b / n
        printf "  top-level  %6.1f  (%.3f x baseline)\n", t / n, t / b
        printf "  tree       %6.1f  (%.3f x baseline)\n", r / n, r / b
    }'
}
pass 0 "trace silenced" false
pass 1 "trace on" true

targets=1000
baseline=$(count "BaselineObjectAt/objects:$targets" 'BaselineHitTest(')
toplevel=$(count "ObjectAt/objects:$targets/tree:0" 'Dispatcher::ObjectAt(')
tree=$(count "ObjectAt/objects:$targets/tree:1" 'Dispatcher::ObjectAt(')
awk -v n="$targets" -v b="$baseline" -v t="$toplevel" -v r="$tree" 'BEGIN {
    printf "instructions per object of a hit test that looks at all %d objects\n", n
    printf "  baseline   %6.1f\n", b / n
    printf "  top-level  %6.1f  (%.1f x baseline)\n", t / n, t / b
    printf "  tree       %6.1f  (%.1f x baseline)\n", r / n, r / b
}'

echo "instructions per callback of one emit"
for callbacks in 1 8 64; do
    mox=$(count "EmitMox/$callbacks" 'EmitOnce(mox::GUI::Emittable')
    sigc=$(count "EmitSigc/$callbacks" 'EmitOnce(sigc::signal')
    boost=$(count "EmitBoostSignals2/$callbacks" 'EmitOnce(boost::signals2')
    awk -v n="$callbacks" -v m="$mox" -v s="$sigc" -v b="$boost" 'BEGIN {
        printf "  %2d callbacks: mox %6.1f  libsigc++ %6.1f  Boost.Signals2 %6.1f\n", n, m / n, s / n, b / n
    }'
done

# Text, when the widgets library is built: a new layout of a 62-glyph line
# against hb_shape of it alone, over thousands of calls so that the first
# call's setting up (HarfBuzz's shape plan) does not count.
if "$bench" --benchmark_list_tests | grep -q '^LayOutNewLine$'; then
    layout=$(count LayOutNewLine 'mox::GUI::TextLayout::TextLayout(' 1)
    shape=$(count HarfBuzzShapeLine 'hb_shape_full' 1)
    awk -v l="$layout" -v s="$shape" 'BEGIN {
        printf "instructions to lay out a new 62-glyph line\n"
        printf "  hb_shape alone  %8.0f\n", s
        printf "  TextLayout      %8.0f  (%.2f x hb_shape)\n", l, l / s
    }'
fi
