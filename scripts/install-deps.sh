#!/usr/bin/env bash
# Installs, from Debian's packages, what the parts of the project that GROUPs
# name need and the machine lacks; does nothing when all is there. Run as
# root, or as a user who may use sudo.
#
#   scripts/install-deps.sh [--list] [GROUP...]
#
# GROUP is one of the groups below: demo (the README's demo command), tests
# (the README's test command: every test), everything (what CI uses; the
# default), or a part (library, widgets, glfw, ...). --list prints the
# packages, one a line, and installs nothing.
#
# To add a package, put it in the group of the part that needs it. A new
# part gets a group of its own, named in the groups that build or run it
# (tests, when the README's test command does). "@name" brings in group name;
# tests/check-install-groups.sh checks the demo group against the README.
set -euo pipefail

group_library=(g++ cmake make libgl-dev)
group_demo=(@library)
group_widgets=(@library pkg-config libfreetype-dev libharfbuzz-dev libicu-dev libfontconfig-dev libpng-dev)
group_glfw=(@library libglfw3-dev)
group_accessibility=(@library pkg-config libatk1.0-dev libatk-bridge2.0-dev)
# The accessibility tests' private D-Bus session with the AT-SPI bus, and
# the client library that Orca uses (for Debian's own python3).
group_at_spi=(dbus-daemon at-spi2-core python3-pyatspi)
group_examples=(@widgets @glfw libpng-dev libegl-dev)
group_benchmarks=(@library libbenchmark-dev libsigc++-3.0-dev pkg-config libboost-dev libegl-dev qtbase5-dev libimgui-dev libglfw3-dev)
# The text tests' fonts.
group_fonts=(fonts-dejavu-core fonts-droid-fallback fonts-lohit-deva fonts-noto-color-emoji fonts-terminus-otb
    fonts-wqy-zenhei fonts-linuxlibertine)
# The tests of the GLFW host and of the examples, on a virtual X server.
group_x=(xvfb xdotool libx11-dev imagemagick x11-xserver-utils)
group_tests=(@library @widgets @glfw @accessibility @examples @benchmarks @fonts @x @at-spi
    libgtest-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libopengl-dev pkg-config)
group_presets=(ninja-build clang libclang-rt-14-dev)
group_ci=(valgrind clang-tidy clang-format)
group_everything=(@tests @presets @ci)

# Prints the packages of group, one a line; depth bounds the "@" nesting.
expand() {
    local name=$1 depth=${2:-0} item
    local variable="group_${name//-/_}"
    if [ "$depth" -gt 10 ] || ! declare -p "$variable" >/dev/null 2>&1; then
        echo "install-deps.sh: no group \"$name\"; the groups are:$(compgen -A variable group_ | sed 's/^group_/ /' | tr -d '\n')" >&2
        return 2
    fi
    local -n members=$variable
    for item in "${members[@]}"; do
        if [[ $item == @* ]]; then
            expand "${item#@}" $((depth + 1))
        else
            echo "$item"
        fi
    done
}

list=false
if [ "${1-}" = "--list" ]; then
    list=true
    shift
fi
groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
    groups=(everything)
fi

expanded=$(for group in "${groups[@]}"; do expand "$group" || exit 2; done) || exit 2
mapfile -t packages < <(awk '!seen[$0]++' <<<"$expanded")

if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
# Through env, since sudo drops the caller's environment.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
