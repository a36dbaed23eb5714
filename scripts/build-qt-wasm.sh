#!/usr/bin/env bash
# Builds Qt for WebAssembly with Debian's emscripten from Debian's own Qt source, once per
# machine, into the cache (scripts/build-qt.sh), and prints the folder it is installed in.
#
# Static, as WebAssembly requires, with only Core, Gui, Widgets and Test, less the features the
# program cannot reach (qt-common.sh), and optimised for size, since the page downloads every
# byte; the host's own Qt supplies moc, uic and rcc.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/qt-common.sh"
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF
    "${unreachable_features[@]}"
    # The OpenGL widgets, which WebAssembly builds, precompile every Gui header, this one too.
    -DFEATURE_filesystemmodel=ON
)
# Qt 6.4 finds emscripten through an emsdk folder: a .emscripten file naming where emcc is.
emsdk="$cache/emsdk"
mkdir -p "$emsdk/emscripten"
echo "EMSCRIPTEN_ROOT = emsdk_path + '/emscripten'" >"$emsdk/.emscripten"
ln -sf /usr/bin/emcc "$emsdk/emscripten/emcc"
ln -sf /usr/bin/em++ "$emsdk/emscripten/em++"
ln -sfn /usr/share/emscripten/cmake "$emsdk/emscripten/cmake"
export EMSDK="$emsdk"
# emscripten's linker needs Debian's node modules (acorn), which a node of another origin
# would not look for.
export NODE_PATH=/usr/share/nodejs
# Qt 6.4.2's page layer mended for touch: a tap on a window's title bar or close box does what a
# click does; a touch cancelled by the browser, or lifted off every window, is forgotten, so that
# the next tap is not lost. And WebKit's refusal of the clipboard permissions is not left
# unhandled.
exec "$here/scripts/build-qt.sh" wasm /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "$(emcc --version | head -n 1)" \
    --patch "$here/scripts/qt-patches/wasm-touch.patch" \
    --patch "$here/scripts/qt-patches/wasm-clipboard-query.patch" \
    "${options[@]}"
