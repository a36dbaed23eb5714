#!/usr/bin/env bash
# The one road every build takes: installs what the preset's system needs, brings its Qt from the
# cache (building it there the first time, for Windows and the browser), configures, builds with
# the preset and runs its tests.
#   build.sh PRESET [--no-test]      PRESET: default, asan, windows or wasm
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
case "$preset" in
windows)
    scripts/deps.sh windows
    ORVANEL_QT_WINDOWS=$(scripts/build-qt-windows.sh)
    export ORVANEL_QT_WINDOWS ;;
wasm)
    scripts/deps.sh wasm
    ORVANEL_QT_WASM=$(scripts/build-qt-wasm.sh)
    export ORVANEL_QT_WASM ;;
*)
    scripts/deps.sh ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [ "${2:-}" != --no-test ]; then
    ctest --preset "$preset"
fi
