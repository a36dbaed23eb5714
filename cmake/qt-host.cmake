# The machine's own Qt, whose tools (moc, uic, rcc) a build for another system runs: read by the
# Qt builds for Windows and the page (scripts/build-qt.sh, as an initial cache) and by the
# program's own builds for them (CMakeLists.txt).
set(QT_HOST_PATH /usr CACHE PATH "The Qt whose tools a cross build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "That Qt's CMake packages")
