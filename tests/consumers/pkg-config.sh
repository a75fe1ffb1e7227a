#!/bin/sh
# Builds and runs the consumer against an installed tree, through pkg-config:
# with the widgets library's package when WIDGETS is ON, else the core's.
# Usage: pkg-config.sh PREFIX COMPILER BUILD_DIR [WIDGETS]
set -eu
prefix=$1
compiler=$2
build=$3
widgets=${4:-OFF}
here=$(dirname "$0")

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
mkdir -p "$build"
if [ "$widgets" = ON ]; then
    flags="-DMOXGUI_WITH_WIDGETS $(pkg-config --cflags --libs mox-gui-widgets)"
else
    flags=$(pkg-config --cflags --libs mox-gui)
fi
# shellcheck disable=SC2086
"$compiler" -std=c++17 "$here/consumer.cpp" $flags -o "$build/consumer"
# A shared build of the library is found where it was installed.
LD_LIBRARY_PATH="$(pkg-config --variable=libdir mox-gui)" "$build/consumer"
