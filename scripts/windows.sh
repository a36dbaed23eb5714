#!/usr/bin/env bash
# Builds the Windows program from this tree, cross-compiled on Debian 12, runs its tests under
# Wine, and packs it into build/windows/: the portable orvanel-VERSION-windows-x64.zip and the
# installer orvanel-VERSION-windows-x64-setup.exe, beside SHA256SUMS. Qt for Windows is built
# once per machine, into a cache (scripts/build-qt-windows.sh).
#   windows.sh [--no-test]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh windows "$@"
cmake --build --preset windows --target installer
(cd build/windows && cpack >/dev/null && ls -l ./*.zip ./*-setup.exe && cat SHA256SUMS)
