#!/usr/bin/env bash
# How every preset is built: installs what the preset's system needs, brings its Qt from the
# cache (building it there the first time, for Windows and the browser), configures, builds with
# the preset and runs its tests.
#   build.sh PRESET [--no-test]      PRESET: default, asan, windows or wasm
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1

# Qt for Windows and for the page is built from Debian 12's own Qt source (6.4.2), with mends in
# scripts/qt-patches made against that source, by Debian 12's MinGW-w64 (GCC 12) and emscripten
# (3.1.6). Another Debian brings another Qt and other compilers, which neither the mends nor the
# build options were made for: say so now, not deep inside a Qt build.
needs_bookworm() {
    local VERSION_CODENAME PRETTY_NAME
    . /etc/os-release
    if [ "${VERSION_CODENAME:-}" != bookworm ]; then
        echo "The $1 is built on Debian 12 (bookworm) only; this machine is ${PRETTY_NAME:-not}." >&2
        echo "Its Qt is built from Debian 12's Qt source (6.4.2), with mends made for that source, by" >&2
        echo "Debian 12's $2. See docs/building.md." >&2
        exit 2
    fi
}

case "$preset" in
windows)
    needs_bookworm "Windows program" "MinGW-w64 (GCC 12)"
    scripts/deps.sh windows
    ORVANEL_QT_WINDOWS=$(scripts/build-qt-windows.sh)
    export ORVANEL_QT_WINDOWS
    qt=$ORVANEL_QT_WINDOWS ;;
wasm)
    needs_bookworm "browser version" "emscripten (3.1.6)"
    scripts/deps.sh wasm
    ORVANEL_QT_WASM=$(scripts/build-qt-wasm.sh)
    source scripts/qt-common.sh # where that Qt found emscripten, and emscripten its node modules
    make_emsdk # (as a prebuilt archive leaves it)
    export ORVANEL_QT_WASM EMSDK="$emsdk" NODE_PATH="$node_path"
    qt=$ORVANEL_QT_WASM ;;
*)
    scripts/deps.sh run test
    qt= ;; # the system's own
esac
# A build folder made with another Qt than the cache's now (the Qt's options changed, and with
# them its folder) is configured afresh: CMake cannot change a build's toolchain in place.
made_with="build/$preset/.qt-folder"
fresh=()
if [ -f "build/$preset/CMakeCache.txt" ] && [ "$(cat "$made_with" 2>/dev/null)" != "$qt" ]; then
    fresh=(--fresh)
fi
# Compiled through ccache, whose cache (~/.cache/ccache) outlives the build folders: a change or a
# clean clone compiles only what is new. (Not the page, whose compiler is emscripten's. The
# reproducibility test's second build configures afresh from a copy, with no cache at all.)
launcher=()
if [ "$preset" != wasm ] && command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset "$preset" "${fresh[@]}" "${launcher[@]}" >/dev/null
echo "$qt" >"$made_with"
cmake --build --preset "$preset"
if [ "${2:-}" != --no-test ]; then
    ctest --preset "$preset"
fi
