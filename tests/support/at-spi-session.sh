# Functions for the tests that use a program as a screen reader would: a
# private D-Bus session of their own with the AT-SPI bus on it (its
# launcher, which starts the accessibility bus and, on demand, the
# registry). Sourced after x-session.sh, whose scratch directory, bound and
# fail it uses; the session is stopped whatever happens.

bus=
launcher=

stop_accessibility_bus() {
    if [ -n "$launcher" ]; then
        kill "$launcher" 2>/dev/null || true
    fi
    if [ -n "$bus" ]; then
        kill "$bus" 2>/dev/null || true
    fi
}
trap 'stop_accessibility_bus; stop' EXIT

# Whether the session bus has a client that owns the name.
has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# Starts the session bus and the AT-SPI bus launcher given as the first
# argument, and waits until the launcher owns its name on the session bus,
# where the programs started afterwards find it. Their sockets go in a
# runtime directory of the test's own.
start_accessibility_bus() {
    local bus_launcher=$1 address= deadline=$((SECONDS + bound))
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
    mkfifo "$scratch/bus"
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$scratch/bus" 4>"$scratch/bus.pid" &
    local forking=$!
    read -r -t "$bound" address <"$scratch/bus" || true
    wait "$forking" || true
    bus=$(cat "$scratch/bus.pid")
    if [ -z "$address" ] || [ -z "$bus" ]; then
        fail "the session bus did not start within $bound s"
    fi
    export DBUS_SESSION_BUS_ADDRESS=$address
    "$bus_launcher" --launch-immediately >"$scratch/launcher.log" 2>&1 &
    launcher=$!
    until has_owner org.a11y.Bus; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "the AT-SPI bus launcher did not start within $bound s: $(cat "$scratch/launcher.log")"
        fi
        sleep 0.1
    done
}
