#!/usr/bin/env bash
# Times the README's test command as CI runs it: a fresh clone of this repository's HEAD,
# an empty compiler cache, only the given processors (taskset, so that nproc counts them),
# nothing else running. Prints one line for the whole command and the ten slowest tests.
#
#     scripts/measure-suite.sh 0,1        # two cores
#     scripts/measure-suite.sh 0-7        # eight cores
#
# The clone and its log stay in $MEASURE_DIR (default: a new folder under /tmp).
set -euo pipefail
cpus="${1:?which processors, as taskset takes them (0,1 or 0-7)}"
here="$(cd "$(dirname "$0")/.." && pwd)"
work="${MEASURE_DIR:-$(mktemp -d /tmp/kortum-measure-XXXXXX)}"
git clone -q "$here" "$work/clone"
# The post codes and the audit files' schemas lie beside the repository, as they do here.
[ -e "$here/../shared" ] && ln -s "$(cd "$here/../shared" && pwd)" "$work/shared"
commit="$(git -C "$here" rev-parse --short HEAD)"
git -C "$work/clone" checkout -q "$commit"
export CCACHE_DIR="$work/ccache"
cores="$(taskset -c "$cpus" nproc)"
start=$(date +%s)
status=0
taskset -c "$cpus" "$work/clone/scripts/test.sh" > "$work/log" 2>&1 || status=$?
end=$(date +%s)
seconds=$((end - start))
tests="$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec$/\1/p' "$work/log")"
summary="$(grep -E '^[0-9]+% tests passed' "$work/log" || true)"
printf '%s cores: %d min %02d s for the whole command (exit %d), of which the tests %s s; %s; %s\n' \
    "$cores" $((seconds / 60)) $((seconds % 60)) "$status" "${tests:-?}" "${summary:-no summary}" \
    "$commit"
echo "the ten slowest tests on $cores cores, seconds:"
sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*  *Passed *\([0-9.]*\) sec$/\2 \1/p' "$work/log" \
    | sort -rn | head -10
echo "log: $work/log"
