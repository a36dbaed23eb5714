#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own Qt source (scripts/qt-source.sh), once per
# machine, into the cache, and prints the folder it is installed in. The folder's name holds the
# source's version and a digest of how it is configured, so a change of either builds anew and a
# warm cache costs seconds. About 1,050 build steps: some 20 minutes on two cores.
#
# Only what the program needs: Core, Gui, Widgets and Test, with the bundled image, font and text
# libraries; the host's own Qt (QT_HOST_PATH) supplies moc, uic and rcc.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${ORVANEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel}
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # The +dfsg source has no wintab.h; and with OpenGL off 6.4.2 still wants dynamic GL.
    -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF
)
src=$("$here/scripts/qt-source.sh")
key=$( (basename "$src"; printf '%s\n' "${options[@]}"; x86_64-w64-mingw32-g++-posix --version |
    head -n 1) | sha256sum | cut -c1-12)
prefix="$cache/qt-windows-$(basename "$src" | sed 's/^qt6-base-//')-$key"
if [ -f "$prefix/.built" ]; then
    echo "$prefix"
    exit 0
fi
build="$cache/build/qt-windows-$key"
rm -rf "$prefix"
mkdir -p "$build"
echo "Building Qt for Windows into $prefix (about 20 minutes on two cores)" >&2
cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$build/configure.log" 2>&1 ||
    { tail -n 40 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 ||
    { tail -n 40 "$build/build.log" >&2; exit 1; }
cmake --install "$build" >/dev/null
rm -rf "$build"
touch "$prefix/.built"
echo "$prefix"
