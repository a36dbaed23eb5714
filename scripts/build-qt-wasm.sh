#!/usr/bin/env bash
# Builds Qt for WebAssembly with Debian's emscripten from Debian's own Qt source, once per
# machine, into the cache (scripts/build-qt.sh), and prints the folder it is installed in.
#
# Static, as WebAssembly requires, with only Core, Gui, Widgets and Test, less the features the
# program cannot reach (qt-common.sh), and cut further for the page, which downloads every byte:
# what a page would bundle that the program never uses (below, and the patches). The host's own
# Qt supplies moc, uic and rcc.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/qt-common.sh"
options=(
    "${common_options[@]}"
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    "${unreachable_features[@]}"
    # The OpenGL widgets, which WebAssembly builds, precompile every Gui header, this one too.
    -DFEATURE_filesystemmodel=ON
    # Qt's copy of the MIME database (gzip data, which brotli cannot shrink): the program
    # never asks what type a file is.
    -DFEATURE_mimetype_database=OFF
    # No text shaping: the page's one font has no layout tables for horizontal text (no GPOS, no
    # kerning, no ligatures), so HarfBuzz would place each glyph where its advance does anyway.
    -DFEATURE_harfbuzz=OFF
    # SHA-3 built for size: it comes in with Qt's hashing, which the page never runs.
    -DFEATURE_sha3_fast=OFF
)
make_emsdk
export EMSDK="$emsdk"
export NODE_PATH="$node_path"
# Qt 6.4.2's page layer mended for touch: a tap on a window's title bar or close box does what a
# click does; a touch cancelled by the browser, or lifted off every window, is forgotten, so that
# the next tap is not lost. And WebKit's refusal of the clipboard permissions is not left
# unhandled. And what a page would download for nothing: the page layer's own fonts, the style's
# images, and FreeType's drivers for the font formats the page does not read. And no
# multisampling of a screen that is drawn in whole pixels, nor every WebGL extension set up.
exec "$here/scripts/build-qt.sh" wasm "$emscripten_toolchain" \
    "$(emcc --version | sed -n 1p)" \
    --patch "$here/scripts/qt-patches/wasm-touch.patch" \
    --patch "$here/scripts/qt-patches/wasm-clipboard-query.patch" \
    --patch "$here/scripts/qt-patches/wasm-no-bundled-fonts.patch" \
    --patch "$here/scripts/qt-patches/widgets-no-style-images.patch" \
    --patch "$here/scripts/qt-patches/freetype-truetype-only.patch" \
    --patch "$here/scripts/qt-patches/wasm-no-multisampling.patch" \
    --patch "$here/scripts/qt-patches/wasm-extensions-on-demand.patch" \
    "${options[@]}"
