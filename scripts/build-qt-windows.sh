#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own Qt source, once per machine, into the cache
# (scripts/build-qt.sh), and prints the folder it is installed in. About 1,050 build steps:
# 16.5 to 28 minutes on two cores.
#
# Only what the program needs: Core, Gui, Widgets and Test, with the bundled image, font and text
# libraries; the host's own Qt (QT_HOST_PATH) supplies moc, uic and rcc.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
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
exec "$here/scripts/build-qt.sh" windows "$here/cmake/mingw-w64-x86_64.cmake" \
    "$(x86_64-w64-mingw32-g++-posix --version | head -n 1)" "${options[@]}"
