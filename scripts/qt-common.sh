# Sourced by the scripts that build Qt for the other systems (build-qt.sh, qt-source.sh,
# build-qt-windows.sh, build-qt-wasm.sh): what they have in common.
# shellcheck disable=SC2034

# The machine's cache of Qt's source and of the Qts built from it.
cache=${ORVANEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel}

# What every Qt built for another system has: static (one .exe; WebAssembly needs it), optimised
# for size, with the host's tools (cmake/qt-host.cmake), no examples or tests, and none of the
# modules the program does not use.
common_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF
)

# Debian's emscripten, whose CMake toolchain builds Qt for WebAssembly. Qt finds emscripten
# through an emsdk folder (a .emscripten file naming where emcc is), both when it is built and when
# the program is, and takes the toolchain from there: this one, whichever folder it is reached
# from. And Debian's emscripten runs node with Debian's own node modules (acorn), which a node of
# another origin would not look for.
emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
emsdk="$cache/emsdk"
node_path=/usr/share/nodejs
make_emsdk() {
    local platform="$emsdk/emscripten/cmake/Modules/Platform"
    [ -L "$emsdk/emscripten/cmake" ] && rm "$emsdk/emscripten/cmake" # as an older cache made it
    mkdir -p "$platform"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/emscripten'" >"$emsdk/.emscripten"
    ln -sf /usr/bin/emcc "$emsdk/emscripten/emcc"
    ln -sf /usr/bin/em++ "$emsdk/emscripten/em++"
    echo "include($emscripten_toolchain)" >"$platform/Emscripten.cmake"
}

# The Qt features the program cannot reach, turned off in every Qt built for it, and with them
# whatever needs them. The windows use buttons, check boxes, group boxes, labels, frames, a scroll
# area and the message box.
unreachable_features=(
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
