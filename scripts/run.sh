#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
# Only the program: the tests, benchmarks and tools are for scripts/test.sh.
cmake --build --preset default --target orvanel
exec build/default/app/orvanel "$@"
