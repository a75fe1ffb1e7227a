#!/bin/sh
# Builds SOURCE against an installed tree with the flags of the pkg-config
# package MODULE, and runs it.
# Usage: pkg-config.sh PREFIX COMPILER BUILD_DIR SOURCE MODULE [CFLAG...]
set -eu
prefix=$1
compiler=$2
build=$3
source=$4
module=$5
shift 5

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
mkdir -p "$build"
flags="$* $(pkg-config --cflags --libs "$module")"
# shellcheck disable=SC2086
"$compiler" -std=c++17 "$source" $flags -o "$build/consumer"
# A shared build of the library is found where it was installed.
LD_LIBRARY_PATH="$(pkg-config --variable=libdir "$module")" "$build/consumer"
