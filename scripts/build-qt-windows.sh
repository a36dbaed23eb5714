#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own Qt source, once per machine, into the cache
# (scripts/build-qt.sh), and prints the folder it is installed in.
#
# Static, so that the program is one .exe: Qt's Core, Gui and Widgets, the Windows platform
# plugin and the runtime all go into it, and the linker drops every section nothing reaches
# (Qt's static build compiles with -ffunction-sections and hands --gc-sections on to what links
# it). Optimised for size, since nothing the program does is bound by Qt's speed.
#
# Only what the program can reach: Core, Gui, Widgets and Test, with the bundled image, font and
# text libraries, less the features in qt-common.sh (item views, text editing, MDI, docks, tabs,
# the standard dialogs but the message box, the graphics view, the Fusion, Vista and style-sheet
# styles, and the like); the host's own Qt (cmake/qt-host.cmake) supplies moc, uic and rcc.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/qt-common.sh"
options=(
    "${common_options[@]}"
    -DFEATURE_opengl=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # The +dfsg source has no wintab.h; and with OpenGL off 6.4.2 still wants dynamic GL.
    -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF
    "${unreachable_features[@]}"
)
exec "$here/scripts/build-qt.sh" windows "$here/cmake/mingw-w64-x86_64.cmake" \
    "$(x86_64-w64-mingw32-g++-posix --version | sed -n 1p)" "${options[@]}"
