#!/usr/bin/env bash
# Installs what running the program needs, if anything is missing, builds the release program
# and starts it. (What the tests need, scripts/test.sh installs.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset default >/dev/null
# Only the program: the tests, benchmarks and tools are for scripts/test.sh.
cmake --build --preset default --target orvanel
exec build/default/app/orvanel "$@"
