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
    "${common_options[@]}"
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    "${unreachable_features[@]}"
    # The OpenGL widgets, which WebAssembly builds, precompile every Gui header, this one too.
    -DFEATURE_filesystemmodel=ON
)
make_emsdk
export EMSDK="$emsdk"
export NODE_PATH="$node_path"
# Qt 6.4.2's page layer mended for touch: a tap on a window's title bar or close box does what a
# click does; a touch cancelled by the browser, or lifted off every window, is forgotten, so that
# the next tap is not lost. And WebKit's refusal of the clipboard permissions is not left
# unhandled.
exec "$here/scripts/build-qt.sh" wasm "$emscripten_toolchain" \
    "$(emcc --version | head -n 1)" \
    --patch "$here/scripts/qt-patches/wasm-touch.patch" \
    --patch "$here/scripts/qt-patches/wasm-clipboard-query.patch" \
    "${options[@]}"
