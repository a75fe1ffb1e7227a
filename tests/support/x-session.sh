# Functions for the tests that use an example as a person would, on a
# virtual X server of their own with real pointer and key events (xdotool).
# Sourced by the drive-*.sh scripts, which set:
#   bound    seconds that any one wait may take (MOXGUI_WINDOW_WAIT, 60 by default)
#   log      the file that collects the program's standard error
# and may set:
#   shots    where shot keeps its pictures, for the scripts that take them
#   screen   the X server's screen, 800x600x24 by default
#
# Every wait has a deadline that is checked on every iteration, also while
# the program keeps writing lines; the X server and the program are stopped
# whatever happens.

scratch=$(mktemp -d)
server=
app=

stop() {
    if [ -n "$app" ]; then
        kill -KILL "$app" 2>/dev/null || true
    fi
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
    fi
    wait || true
    rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 1' HUP INT TERM

# Keeps the rest of the program's lines, once it has ended or been stopped.
drain() {
    if [ -n "$app" ]; then
        kill -KILL "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        app=
    fi
    if { true <&4; } 2>/dev/null; then
        timeout "$bound" cat <&4 >>"$log" || true
    fi
}

fail() {
    echo "$(basename "$0"): $*" >&2
    drain
    if [ -s "$log" ]; then
        echo "$(basename "$0"): the program's standard error:" >&2
        sed 's/^/    /' "$log" >&2
    fi
    exit 1
}

# Seconds left until deadline, at least 1, for a read's timeout.
left() {
    local rest=$(($1 - SECONDS))
    echo $((rest > 0 ? rest : 1))
}

# Starts the X server, which writes its display number on descriptor 3 once
# it accepts clients; it picks a free number itself. It does not reset when
# its last client leaves, which would refuse the next one for a moment.
start_server() {
    mkfifo "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${screen:-800x600x24}" -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>"$scratch/xvfb.log" &
    server=$!
    local display=
    read -r -t "$bound" display <"$scratch/display" || true
    if [ -z "$display" ]; then
        fail "Xvfb did not start within $bound s: $(cat "$scratch/xvfb.log")"
    fi
    export DISPLAY=":$display"
}

# Starts the program with its arguments, its standard error read line by
# line on descriptor 4 as it comes, and sets window to the identifier of its
# window, whose title is the first argument. Under AddressSanitizer, leaks
# are left to the other tests: the system's OpenGL driver leaks a few bytes
# from code that it unloads before the check, where no suppression can name
# them.
start_program() {
    local title=$1
    shift
    : >"$log"
    mkfifo "$scratch/stderr"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" >/dev/null 2>"$scratch/stderr" &
    app=$!
    exec 4<"$scratch/stderr"
    window=$(timeout "$bound" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
    if [ -z "$window" ]; then
        if kill -0 "$app" 2>/dev/null; then
            fail "no window \"$title\" within $bound s"
        fi
        fail "the program ended before its window appeared"
    fi
    input windowfocus --sync "$window"
}

# Reads the program's lines until each of the given ones has come, in
# order, within bound seconds in all.
expect() {
    local wanted line deadline=$((SECONDS + bound))
    for wanted in "$@"; do
        while :; do
            if [ "$SECONDS" -ge "$deadline" ] || ! IFS= read -r -t "$(left "$deadline")" line <&4; then
                fail "no line \"$wanted\" within $bound s"
            fi
            printf '%s\n' "$line" >>"$log"
            if [ "$line" = "$wanted" ]; then
                break
            fi
        done
    done
}

# Reads the program's next lines, which must be the given ones, in order,
# within bound seconds in all.
expect_exactly() {
    local wanted line deadline=$((SECONDS + bound))
    for wanted in "$@"; do
        if [ "$SECONDS" -ge "$deadline" ] || ! IFS= read -r -t "$(left "$deadline")" line <&4; then
            fail "no line \"$wanted\" within $bound s"
        fi
        printf '%s\n' "$line" >>"$log"
        if [ "$line" != "$wanted" ]; then
            fail "the line \"$line\" came where \"$wanted\" was expected"
        fi
    done
}

input() {
    timeout "$bound" xdotool "$@" || fail "xdotool $* failed"
}

# Moves the pointer to x, y in the window. A move with --sync to where the
# pointer already is waits for a motion that never comes: it is not made.
pointer=
move() {
    if [ "$pointer" != "$1 $2" ]; then
        input mousemove --window "$window" --sync "$1" "$2"
        pointer="$1 $2"
    fi
}

click() {
    move "$@"
    input click 1
}

drag() {
    move "$1" "$2"
    input mousedown 1
    move "$3" "$4"
    input mouseup 1
}

# Waits until the pixel at x, y of the window has the colour "r,g,b" and
# keeps the picture as $shots/NAME.png (ImageMagick's import and identify).
shot() {
    local name=$1 x=$2 y=$3 wanted=$4 got= deadline=$((SECONDS + bound))
    local file="$shots/$name.png"
    local format="%[fx:round(255*p{$x,$y}.r)],%[fx:round(255*p{$x,$y}.g)],%[fx:round(255*p{$x,$y}.b)]"
    while :; do
        if timeout "$bound" import -window "$window" "$file" 2>/dev/null; then
            got=$(timeout "$bound" identify -format "$format" "$file" 2>/dev/null) || got=
            if [ "$got" = "$wanted" ]; then
                return
            fi
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "step $name: the pixel ($x, $y) is $got, not $wanted, after $bound s"
        fi
        sleep 0.1
    done
}

# Closes the window with CLOSER (tests/support/CloseWindow.cpp), as a window
# manager's close button does, then waits for the program's end.
close_window() {
    local closer=$1
    timeout "$bound" "$closer" "$window" || fail "$closer $window failed"
    wait_for_end
}

# Reads the rest of the program's lines until its standard error closes
# and checks that it ended well, within bound seconds.
wait_for_end() {
    local line status=0 deadline=$((SECONDS + bound))
    while :; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "the program did not end within $bound s"
        fi
        IFS= read -r -t "$(left "$deadline")" line <&4 || {
            status=$?
            break
        }
        printf '%s\n' "$line" >>"$log"
    done
    if [ "$status" -gt 128 ]; then
        fail "the program did not end within $bound s"
    fi
    while kill -0 "$app" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "the program closed its standard error but did not end within $bound s"
        fi
        sleep 0.1
    done
    status=0
    wait "$app" || status=$?
    app=
    if [ "$status" -ne 0 ]; then
        fail "the program ended with status $status"
    fi
}
