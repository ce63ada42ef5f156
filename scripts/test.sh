#!/usr/bin/env bash
# Sets up, builds (a warning in our own code fails the build) and runs every
# test. Most tests wait on the embedded
# database rather than the processor, so ctest runs two per core.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" -DKORTUM_BUILD_TESTS=ON -DKORTUM_WERROR=ON
cd "${BUILD_DIR:-$here/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(( $(nproc) * 2 ))" --timeout 300
