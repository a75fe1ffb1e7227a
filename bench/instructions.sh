#!/usr/bin/env bash
# Instructions per object of one drawing pass, of one hit test and to build
# and destroy an object, per callback of one emit, per scroll of a long list,
# and to lay out a line of text, counted by callgrind: unlike times, the counts repeat exactly
# whatever else the machine is doing.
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
    counts "$1" "$2" "${3:-0.05}" | awk '{ print $1 }'
}

# How many times the functions whose names contain $1 were called, in the
# callgrind output: a name is given once, on the first fn=(id) or cfn=(id)
# line of its id; calls are listed under each caller as cfn=(id) then calls=N.
calls_of() {
    awk -v name="$1" '
        /^c?fn=\(/ {
            id = $1; sub(/^c?fn=/, "", id); sub(/\).*/, ")", id)
            if (index($0, name)) { wanted[id] = 1 }
            if ($0 ~ /^cfn=/) { current = id }
        }
        /^calls=/ && (current in wanted) { split($1, n, "="); total += n[2] }
        END { print total }' "$out"
}

# Runs the benchmark $1 (an exact name) under callgrind with its cache
# simulation for $2 seconds; further arguments go to valgrind.
run_callgrind() {
    local filter=$1 seconds=$2
    shift 2
    valgrind --tool=callgrind --cache-sim=yes "$@" --callgrind-out-file="$out" "$bench" \
        --benchmark_filter="^$filter\$" --benchmark_min_time="$seconds" >/dev/null 2>&1
}

# Instructions, first-level data cache misses and last-level misses (reads
# and writes) per call of the function whose name contains $1, from the last
# run.
per_call() {
    callgrind_annotate --inclusive=yes --threshold=100 --show=Ir,D1mr,D1mw,DLmr,DLmw "$out" >"$out.txt" 2>/dev/null
    local line calls
    line=$(grep -m1 -F "$1" "$out.txt" | sed 's/([^)]*%)//g; s/,//g')
    calls=$(calls_of "$1")
    echo "$line" | awk -v c="$calls" '{
        for (i = 1; i <= 5; i++) { if ($i == ".") $i = 0 }
        printf "%.1f %.2f %.3f", $1 / c, ($2 + $3) / c, ($4 + $5) / c
    }'
}

# The same per call of the function whose name contains $2, over a run of the
# benchmark $1.
counts() {
    run_callgrind "$1" "${3:-0.05}"
    per_call "$2"
    echo
}

# Per object of a silenced pass with no context current: instructions, and
# D1 and LL misses, for the flat loop and the toolkit's pass.
pass() {
    local objects=$1 baseline toplevel tree
    baseline=$(counts "BaselinePass/objects:$objects/gl:0/trace:0" "BaselineDraw<false>(")
    toplevel=$(counts "TopLevelPass/objects:$objects/gl:0/trace:0" 'Application::Wait()')
    tree=$(counts "TreePass/objects:$objects/gl:0/trace:0" 'Application::Wait()')
    printf '%s\n%s\n%s\n' "$baseline" "$toplevel" "$tree" | awk -v n="$objects" '
        { ir[NR] = $1 / n; d1[NR] = $2 / n; ll[NR] = $3 / n }
        END {
            printf "per object of a silenced pass over %d objects: instructions, D1 misses, LL misses\n", n
            split("baseline top-level tree", name, " ")
            for (i = 1; i <= 3; i++) {
                printf "  %-10s %7.1f (%.3f x baseline)  %6.2f  %6.3f\n", name[i], ir[i], ir[i] / ir[1], d1[i], ll[i]
            }
        }'
}
for objects in 1000 4096 10000 100000; do
    pass "$objects"
done

traced=$(count "TopLevelPass/objects:10000/gl:0/trace:1" 'Application::Wait()')
baseline=$(count "BaselinePass/objects:10000/gl:0/trace:1" "BaselineDraw<true>(")
awk -v t="$traced" -v b="$baseline" 'BEGIN {
    printf "instructions per object of a traced pass over 10000 top-level objects: %.1f (%.3f x baseline)\n",
        t / 10000, t / b
}'

# Per object built and destroyed on the application, in each order of planes,
# with a cache of the size of one core's L2 (1 MiB) as callgrind's last level:
# its misses are the reads that wait on L3 or memory.
echo "per object built, and destroyed: instructions, D1 misses, misses past a 1 MiB L2"
for planes in OnePlane AscendingPlanes DescendingPlanes RandomPlanes; do
    for objects in 1000 100000; do
        seconds=0.3
        if [ "$objects" -ge 100000 ]; then seconds=0.01; fi
        run_callgrind "RegisterOn$planes/objects:$objects" "$seconds" --LL=1048576,16,64
        built=$(per_call 'GraphicObject::GraphicObject(mox::GUI::Application&')
        destroyed=$(per_call 'GraphicObject::~GraphicObject()')
        printf '  %-16s %6d objects  built %s  destroyed %s\n' "$planes" "$objects" "$built" "$destroyed"
    done
done

# Per call of a hit test and of a pointer move that changes the hover.
echo "per hit test, and per pointer move with hover: instructions, D1 misses, LL misses"
for targets in 1000 100000; do
    for tree in 0 1; do
        printf '  ObjectAt             %6d objects, tree:%d  %s\n' "$targets" "$tree" \
            "$(counts "ObjectAt/objects:$targets/tree:$tree" 'Dispatcher::ObjectAt(')"
        printf '  PointerMoveWithHover %6d objects, tree:%d  %s\n' "$targets" "$tree" \
            "$(counts "PointerMoveWithHover/objects:$targets/tree:$tree" 'Dispatcher::PointerMoved(')"
    done
done

# Per SetArea of a row of a clipping viewport (the hit index and the
# viewport's index of its rows follow it), and per pass over such a viewport,
# which draws the rows in view.
echo "per SetArea of a row of a clipping viewport, per pass over it: instructions, D1 misses, LL misses"
for rows in 1000 100000; do
    printf '  SetArea        %6d rows  %s\n' "$rows" "$(counts "SetAreaOnEveryRow/rows:$rows" 'GraphicObject::SetArea(')"
    printf '  clipped pass   %6d rows  %s\n' "$rows" "$(counts "ClippedRowsPass/rows:$rows/gl:0/trace:0" 'Application::Wait()')"
done

echo "instructions per callback of one emit"
for callbacks in 1 8 64; do
    mox=$(count "EmitMox/$callbacks" 'EmitOnce(mox::GUI::Emittable')
    sigc=$(count "EmitSigc/$callbacks" 'EmitOnce(sigc::signal')
    boost=$(count "EmitBoostSignals2/$callbacks" 'EmitOnce(boost::signals2')
    awk -v n="$callbacks" -v m="$mox" -v s="$sigc" -v b="$boost" 'BEGIN {
        printf "  %2d callbacks: mox %6.1f  libsigc++ %6.1f  Boost.Signals2 %6.1f\n", n, m / n, s / n, b / n
    }'
done

# A scroll area over N rows, when the widgets library is built: a scroll by
# a line, and the frame after it (no context current, so the toolkit's part
# alone), against a frame of the same scroll area without a scroll, and a
# frame of the rows in view alone; what each benchmark builds before its
# loop does not count.
if "$bench" --benchmark_list_tests | grep -q '^DrawTheRowsInViewAlone/gl:0$'; then
    echo "per scroll by a line, and per scroll and frame: instructions, D1 misses, LL misses"
    for rows in 1000 10000 100000; do
        run="ScrollByALineAndDraw/rows:$rows/gl:0"
        printf '  scroll            %6d rows  %s\n' "$rows" "$(counts "$run" 'ScrollArea::ScrollBy(')"
        printf '  scroll and frame  %6d rows  %s\n' "$rows" "$(counts "$run" 'ScrollAndDraw(')"
    done
    for rows in 1000 10000 100000; do
        printf '  frame alone       %6d rows  %s\n' "$rows" \
            "$(counts "DrawTheScrollAreaAlone/rows:$rows/gl:0" 'DrawAFrame(')"
    done
    printf '  frame of the 11 rows alone       %s\n' "$(counts DrawTheRowsInViewAlone/gl:0 'DrawAFrame(')"
fi

# A list view over N rows, when the widgets library is built: a wheel notch
# and the frame after it, against a frame of the same list at the same rows
# with nothing moved (no context current, so the toolkit's part alone).
if "$bench" --benchmark_list_tests | grep -q '^ListRowsInViewDrawn/rows:1000/gl:0$'; then
    echo "per wheel notch and frame of a list view, and per frame of its rows alone: instructions, D1 misses, LL misses"
    for rows in 1000 100000 1000000; do
        printf '  notch and frame  %7d rows  %s\n' "$rows" \
            "$(counts "ListWheelNotchAndFrame/rows:$rows/gl:0" 'NotchAndDraw(' 0.2)"
        printf '  frame alone      %7d rows  %s\n' "$rows" \
            "$(counts "ListRowsInViewDrawn/rows:$rows/gl:0" 'RedrawTheRowsInView(' 0.2)"
    done
fi

# Text, when the widgets library is built: a new layout of a line of about
# 62 glyphs in each script against hb_shape of it alone with the same face,
# over thousands of calls so that the first call's setting up (HarfBuzz's
# shape plan, fontconfig's fallback) does not count.
if "$bench" --benchmark_list_tests | grep -q '^LayOutNewLine/Latin$'; then
    echo "instructions to lay out a new line of about 62 glyphs"
    for script in Latin Arabic Devanagari CJK; do
        layout=$(count "LayOutNewLine/$script" 'mox::GUI::TextLayout::TextLayout(' 1)
        shape=$(count "HarfBuzzShapeLine/$script" 'hb_shape_full' 1)
        awk -v n="$script" -v l="$layout" -v s="$shape" 'BEGIN {
            printf "  %-10s hb_shape %8.0f  TextLayout %8.0f  (%.2f x hb_shape)\n", n, s, l, l / s
        }'
    done
fi
