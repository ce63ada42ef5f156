#!/usr/bin/env bash
# Keeps the times of the last whole run of the suite (ctest's record in the build folder)
# as tests/test-times.txt, the order a fresh build folder starts the tests in: the tests
# ctest lists today, each with the time it took, no failures.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
record="$build/Testing/Temporary/CTestCostData.txt"
[ -f "$record" ] || { echo "no record of a run in $build" >&2; exit 1; }
listed="$(mktemp)"
trap 'rm -f "$listed"' EXIT
(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p') > "$listed"
awk 'NR == FNR { keep[$0] = 1; next }
     /^---/ { exit }
     NF == 3 && ($1 in keep) && $3 > 0 { printf "%s 1 %s\n", $1, $3 }' \
    "$listed" "$record" | sort > "$here/tests/test-times.txt"
echo "---" >> "$here/tests/test-times.txt"
wc -l < "$here/tests/test-times.txt"
