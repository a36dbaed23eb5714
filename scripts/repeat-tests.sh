#!/usr/bin/env bash
# Runs chosen tests many times, with a CPU load beside them as a second build gives, and reports
# each test's runs and failures, and what each failure said first: for finding the tests that
# fail now and then, before CI does. The preset must be built first (scripts/test.sh,
# scripts/windows.sh or scripts/browser.sh).
#   repeat-tests.sh PRESET REGEX [RUNS] [--no-load]
#     PRESET     default, asan, windows or wasm
#     REGEX      the tests, as ctest -R takes them
#     RUNS       how many times each runs (10 unless told)
#     --no-load  no second build beside them
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
    echo "usage: repeat-tests.sh PRESET REGEX [RUNS] [--no-load]" >&2
    exit 2
fi
preset=$1
regex=$2
runs=10
load=true
for arg in "${@:3}"; do
    case "$arg" in
    --no-load) load=false ;;
    *) runs=$arg ;;
    esac
done
log="build/$preset/Testing/Temporary/LastTest.log"
work=$(mktemp -d)
loader=
cleanup() {
    [ -z "$loader" ] || kill -- "-$loader" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if $load; then
    # The program built again and again from nothing, in a folder of its own, with no compiler
    # cache: both cores busy, as when a second build runs beside the tests.
    cmake -S . -B "$work/load" --preset default >/dev/null
    setsid bash -c "while :; do cmake --build '$work/load' -j2 --clean-first --target orvanel \
        >/dev/null 2>&1; done" &
    loader=$!
    echo "a second build runs beside the tests (process group $loader)"
fi

# One line per test and run: NAME STATUS, and the failures' first words in failures/NAME.
for run in $(seq "$runs"); do
    start=$SECONDS
    ctest --preset "$preset" -R "$regex" >"$work/ctest.log" 2>&1 || true
    sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *\**([A-Za-z]+).*/\1 \2/p' \
        "$work/ctest.log" >"$work/run"
    cat "$work/run" >>"$work/results"
    failed=$(awk '$2 != "Passed" { print $1 }' "$work/run")
    for name in $failed; do
        # The failed test's output in CTest's log, and in it the lines that say what failed.
        awk -v name="$name" '
            $0 ~ "^[0-9]+/[0-9]+ Testing: " name "$" { inside = 1; next }
            inside && /^"/ && $0 ~ "end time" { exit }
            inside { print }' "$log" |
            grep -E 'FAIL|Error:|not ok|Timeout|did not' | head -n 3 |
            sed "s/^/  run $run: /" >>"$work/failures.$name" || true
    done
    echo "run $run of $runs: $(wc -l <"$work/run") tests, $(wc -w <<<"$failed") failed," \
        "in $((SECONDS - start)) s"
done

echo
printf '%-40s %5s %8s\n' test runs failures
awk '{ runs[$1]++; if ($2 != "Passed") failed[$1]++ }
     END { for (t in runs) printf "%-40s %5d %8d\n", t, runs[t], failed[t] }' "$work/results" | sort
for file in "$work"/failures.*; do
    [ -e "$file" ] || continue
    echo
    echo "${file##*/failures.}, what its failures said first:"
    cat "$file"
done
