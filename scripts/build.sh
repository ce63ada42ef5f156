#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
# Automatic moc output can go stale when the file globs pick up a new Q_OBJECT
# header in an existing build folder; regenerating it is cheap with ccache.
if [ -d "$build" ]; then
    find "$build" -type d -name '*_autogen' -prune -exec rm -rf {} +
fi
# Optimised without debug information: the whole set-up, build and test run must
# stay short on a two-core machine.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
