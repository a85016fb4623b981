#!/usr/bin/env bash
# Runs GoogleTest suites of a program in one process (see GTestSuites.cmake). A test that crashes ends that process
# and would hide the tests after it: those are then run each in a process of its own, so that a crash costs no
# other test its verdict. The exit status is the process's, or 1 when a test run alone fails.
# usage: run_test_suite.sh <program> <suite> [suite...]
set -uo pipefail
PROGRAM=$1
shift
FILTER=$(printf '%s.*:' "$@")
FILTER=${FILTER%:}

OUT=$(mktemp "${TMPDIR:-/tmp}/murkhollow-suite-XXXXXX")
trap 'rm -f "$OUT"' EXIT

"$PROGRAM" "--gtest_filter=$FILTER" 2>&1 | tee "$OUT"
status=${PIPESTATUS[0]}
((status == 0)) && exit 0

# A process that ended (or was ended) in a test leaves its last "[ RUN      ]" line without a verdict line.
started=$(sed -n 's/^\[ RUN      \] \([^ ]*\).*/\1/p' "$OUT")
finished=$(sed -n 's/^\[ *\(OK\|FAILED\|SKIPPED\) *\] \([^ ]*\) (.*/\2/p' "$OUT")
crashed=$(comm -23 <(sort <<<"$started") <(sort <<<"$finished") | grep -v '^$' || true)
[[ -n "$crashed" ]] || exit "$status"

# The suites' tests, as the program lists them: "Suite." (a typed suite adds a comment), then each test indented.
mapfile -t tests < <("$PROGRAM" "--gtest_filter=$FILTER" --gtest_list_tests |
    awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
left=()
for test in "${tests[@]}"; do
    [[ "$test" == *DISABLED_* ]] && continue
    grep -qxF -- "$test" <<<"$started" || left+=("$test")
done
echo
echo "=== $crashed ended the process (status $status); the tests not yet run, each alone: ${#left[@]} ==="
for test in "${left[@]}"; do
    alone=0
    "$PROGRAM" "--gtest_filter=$test" 2>&1 || alone=$?
    if ((alone == 0)); then
        echo "=== $test passed alone ==="
    else
        echo "=== $test FAILED alone (status $alone) ==="
    fi
done
exit "$status"
