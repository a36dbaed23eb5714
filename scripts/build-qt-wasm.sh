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
    # The calendars the program never shows, and the data of their month names.
    -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF -DFEATURE_hijricalendar=OFF
    # What the page's Qt carried and the program never asks for (its own size profile showed
    # each): regular expressions (PCRE2), HTML and CSS parsers for rich text, MIME types, settings
    # files, recorded painting, XML.
    -DFEATURE_regularexpression=OFF -DFEATURE_texthtmlparser=OFF -DFEATURE_cssparser=OFF
    -DFEATURE_mimetype=OFF -DFEATURE_settings=OFF -DFEATURE_picture=OFF -DFEATURE_xmlstream=OFF
    # setjmp and longjmp as WebAssembly's own, where libpng and FreeType use them: emscripten's
    # other way routes every call of a function that may jump through JavaScript, which made
    # decoding the icon and drawing glyphs a trip out of WebAssembly and back at every call.
    "-DCMAKE_C_FLAGS=-sSUPPORT_LONGJMP=wasm" "-DCMAKE_CXX_FLAGS=-sSUPPORT_LONGJMP=wasm"
)
make_emsdk
export EMSDK="$emsdk"
export NODE_PATH="$node_path"
# Qt 6.4.2's page layer mended for touch: a tap on a window's title bar or close box does what a
# click does; a touch cancelled by the browser, or lifted off every window, is forgotten, so that
# the next tap is not lost. And WebKit's refusal of the clipboard permissions is not left
# unhandled. And what a page would download for nothing: the page layer's own fonts, the style's
# images, FreeType's drivers and hinting for fonts the page does not read or hint, the PNG
# writer, a QRhi to render with, shader program binaries, and the locales but the C locale and
# Japanese. And what made its start a long task: a search for logging configuration files, and an
# accessibility interface built for every widget while no reader is active. And Qt built without
# the features above, which 6.4.2 needs a few guards for. And its compositor, which painted and
# uploaded every window's frame with WebGL at every frame, composes on a 2D canvas only what
# changed (the patch says how).
exec "$here/scripts/build-qt.sh" wasm "$emscripten_toolchain" \
    "$(emcc --version | sed -n 1p)" \
    --patch "$here/scripts/qt-patches/wasm-touch.patch" \
    --patch "$here/scripts/qt-patches/wasm-clipboard-query.patch" \
    --patch "$here/scripts/qt-patches/wasm-no-bundled-fonts.patch" \
    --patch "$here/scripts/qt-patches/widgets-no-style-images.patch" \
    --patch "$here/scripts/qt-patches/freetype-truetype-only.patch" \
    --patch "$here/scripts/qt-patches/png-read-only.patch" \
    --patch "$here/scripts/qt-patches/wasm-no-rhi.patch" \
    --patch "$here/scripts/qt-patches/wasm-no-program-binaries.patch" \
    --patch "$here/scripts/qt-patches/wasm-logging-without-config-files.patch" \
    --patch "$here/scripts/qt-patches/wasm-accessibility-on-demand.patch" \
    --patch "$here/scripts/qt-patches/core-without-regularexpression.patch" \
    --patch "$here/scripts/qt-patches/wasm-drag-without-mimetype.patch" \
    --patch "$here/scripts/qt-patches/wasm-compose-what-changed.patch" \
    --locales ja \
    "${options[@]}"
