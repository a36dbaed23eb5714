#!/usr/bin/env bash
# The slowest tests of the last CTest run in each build folder given, slowest first, with the
# preset each ran in, and how many passed and failed in all: what .ci/run prints at its end, so
# that a test that has grown slower shows the day it lands.
#   slowest-tests.sh [-n COUNT] BUILD-DIR...      (COUNT: 10 unless told)
set -euo pipefail
count=10
if [ "${1:-}" = -n ]; then
    count=$2
    shift 2
fi
logs=()
for build in "$@"; do
    log="$build/Testing/Temporary/LastTest.log"
    [ -f "$log" ] && logs+=("$log")
done
[ ${#logs[@]} -gt 0 ] || exit 0
# Each test's block in CTest's log opens with "N/M Testing: NAME", gives "Test time = S sec" and
# ends "Test Passed." where it passed. The preset is the build folder's name.
times=$(awk '
    FNR == 1 { n = split(FILENAME, parts, "/"); preset = parts[n - 3] }
    /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); name = $0; tests++ }
    /^Test time = / && name != "" { printf "%s %s %s\n", $4, preset, name; name = "" }
    /^Test Passed\.$/ { passed++ }
    END { printf "tests: %d passed, %d failed\n", passed, tests - passed }' "${logs[@]}")
grep -v '^tests:' <<<"$times" | sort -k1,1gr | head -n "$count" |
    awk 'BEGIN { print "the slowest tests:" } { printf "  %7.1f s  %-8s %s\n", $1, $2, $3 }'
grep '^tests:' <<<"$times"
