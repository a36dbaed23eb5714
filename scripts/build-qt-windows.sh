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
# text libraries; the host's own Qt (QT_HOST_PATH) supplies moc, uic and rcc. Of Widgets, the
# windows use buttons, check boxes, group boxes, labels, frames, a scroll area and the message
# box; item views, text editing, MDI, docks, tabs, the standard dialogs but the message box, the
# graphics view, the Fusion, Vista and style-sheet styles, and the like are turned off, and so is
# whatever needs them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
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
    # Widgets the windows do not have, and the styles they do not use ("Windows" is built in).
    # The model/view base and QMainWindow stay, because 6.4.2's Widgets does not build without
    # them (its compatibility file and its styles' headers need them), but no view is built.
    -DFEATURE_listview=OFF -DFEATURE_treeview=OFF -DFEATURE_tableview=OFF
    -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_textedit=OFF -DFEATURE_lineedit=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_statusbar=OFF -DFEATURE_sizegrip=OFF -DFEATURE_tabbar=OFF -DFEATURE_tabwidget=OFF
    -DFEATURE_toolbox=OFF -DFEATURE_splitter=OFF -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_progressbar=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_rubberband=OFF
    -DFEATURE_wizard=OFF -DFEATURE_colordialog=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF -DFEATURE_effects=OFF -DFEATURE_statustip=OFF
    -DFEATURE_whatsthis=OFF -DFEATURE_undocommand=OFF
    -DFEATURE_style_fusion=OFF -DFEATURE_style_windowsvista=OFF -DFEATURE_style_stylesheet=OFF
    # What Gui and Core offer beyond that: documents, movies, image formats but PNG and XPM
    # (the style's own pixmaps), the tray, Vulkan, processes, shared memory, item models.
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF -DFEATURE_ico=OFF
    -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_systemtrayicon=OFF -DFEATURE_vulkan=OFF -DFEATURE_filesystemmodel=OFF
    -DFEATURE_standarditemmodel=OFF -DFEATURE_process=OFF -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF -DFEATURE_proxymodel=OFF -DFEATURE_stringlistmodel=OFF
)
exec "$here/scripts/build-qt.sh" windows "$here/cmake/mingw-w64-x86_64.cmake" \
    "$(x86_64-w64-mingw32-g++-posix --version | head -n 1)" "${options[@]}"
