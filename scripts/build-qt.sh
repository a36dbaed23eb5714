#!/usr/bin/env bash
# Builds Debian's own Qt source (scripts/qt-source.sh) for another system, once per machine, into
# the cache, and prints the folder it is installed in. The folder's name holds the source's
# version and a digest of the configure options and the compiler, so that a change of either
# builds anew and a warm cache costs nothing. Used by build-qt-windows.sh and build-qt-wasm.sh.
#   build-qt.sh NAME TOOLCHAIN-FILE COMPILER-VERSION CMAKE-OPTION...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${ORVANEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel}
name=$1
toolchain=$2
compiler=$3
shift 3

src=$("$here/scripts/qt-source.sh")
key=$( (basename "$src"; printf '%s\n' "$@"; echo "$compiler") | sha256sum | cut -c1-12)
prefix="$cache/qt-$name-$(basename "$src" | sed 's/^qt6-base-//')-$key"
if [ -f "$prefix/.built" ]; then
    echo "$prefix"
    exit 0
fi
build="$cache/build/qt-$name-$key"
rm -rf "$prefix"
mkdir -p "$build"
echo "Building Qt ($name) into $prefix; this takes a while, once" >&2
cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build/configure.log" 2>&1 ||
    { tail -n 40 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 ||
    { tail -n 40 "$build/build.log" >&2; exit 1; }
cmake --install "$build" >/dev/null
rm -rf "$build"
touch "$prefix/.built"
echo "$prefix"
