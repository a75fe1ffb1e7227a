#!/bin/sh
# Builds and runs the GLFW host's consumer against an installed tree, through
# the pkg-config file mox-gui-glfw, with no display.
# Usage: pkg-config.sh PREFIX COMPILER BUILD_DIR
set -eu
prefix=$1
compiler=$2
build=$3
here=$(dirname "$0")

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
mkdir -p "$build"
flags=$(pkg-config --cflags --libs mox-gui-glfw)
# shellcheck disable=SC2086
"$compiler" -std=c++17 "$here/main.cpp" $flags -o "$build/consumer"
# A shared build of the library is found where it was installed.
DISPLAY= LD_LIBRARY_PATH="$(pkg-config --variable=libdir mox-gui-glfw)" "$build/consumer"
