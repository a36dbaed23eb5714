#!/usr/bin/env bash
# Fuzzes the stored session for a given time (tests/fuzz_session.cpp, built by the fuzz preset
# with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer), starting from the
# corpus in the tree, and prints what it did: executions, coverage, and what it found (each
# finding is kept in build/fuzz/findings/, to be mended and added to the corpus). Not part of CI.
#   fuzz_session.sh [MINUTES] [--keep]     MINUTES: default 30
#     --keep  merges what reached new code into the tree's corpus (tests/fuzz/session), kept small
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
findings=build/fuzz/findings
corpus=build/fuzz/corpus
mkdir -p "$findings" "$corpus"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
# What libFuzzer keeps of an input that failed: crashed (a check that did not hold aborts), leaked,
# ran out of memory or of time. A unit it only found slow (slow-unit-) is said, not counted.
failed() { find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' \) | wc -l; }
before=$(failed)
status=0
build/fuzz/tests/fuzz_session "$corpus" tests/fuzz/session -dict=tests/fuzz/session.dict \
    -max_total_time=$((60 * minutes)) -artifact_prefix="$findings/" -print_final_stats=1 \
    -print_pcs=0 2>&1 | grep -v '^\(INFO\|#[0-9]*\s*\(NEW\|REDUCE\|pulse\)\)' || status=$?
found=$(($(failed) - before))
echo "findings: $found (in $findings)"
if [ "${2:-}" = --keep ]; then
    build/fuzz/tests/fuzz_session -merge=1 tests/fuzz/session "$corpus" 2>&1 | tail -n 1
fi
exit $status
