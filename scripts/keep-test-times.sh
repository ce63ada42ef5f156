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
# A name the record holds twice (an older build named it otherwise) keeps its longest time.
awk 'NR == FNR { keep[$0] = 1; next }
     /^---/ { nextfile }
     NF == 3 && ($1 in keep) && $3 > 0 && $3 > time[$1] { time[$1] = $3 }
     END { for (name in time) printf "%s 1 %s\n", name, time[name] }' \
    "$listed" "$record" | sort > "$here/tests/test-times.txt"
echo "---" >> "$here/tests/test-times.txt"
wc -l < "$here/tests/test-times.txt"
