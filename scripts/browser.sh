#!/usr/bin/env bash
# Builds the browser version from this tree into build/wasm/page/, the folder that any static web
# host serves as it is, and runs its tests: the exam suites under node, and the page in chromium,
# Firefox ESR and WebKitGTK. Qt for WebAssembly is built once per machine, into a cache
# (scripts/build-qt-wasm.sh, up to a quarter of an hour the first time).
#   browser.sh [--no-test]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh wasm "$@"
echo "The page is in $(pwd)/build/wasm/page"
