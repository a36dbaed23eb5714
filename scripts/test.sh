#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default: "default") and runs every test.
# For the inner loop, once built: ctest --preset fast (the exam and window suites, in seconds).
exec "$(dirname "$0")/build.sh" "${1:-default}"
