#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine lacks. Run as root (or through sudo); does nothing when all is there.
set -euo pipefail

packages=(
    cmake g++ clang ninja-build make pkg-config
    libgl-dev libopengl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    libgtest-dev libbenchmark-dev libpng-dev libsigc++-3.0-dev libboost-dev
    libglfw3-dev xvfb xdotool libx11-dev imagemagick
    libfreetype-dev libharfbuzz-dev libicu-dev libfontconfig-dev
    fonts-dejavu-core fonts-droid-fallback fonts-lohit-deva fonts-noto-color-emoji fonts-terminus-otb fonts-wqy-zenhei
    fonts-linuxlibertine
    valgrind libclang-rt-14-dev clang-tidy clang-format
    "$@"
)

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
