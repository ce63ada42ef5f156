#!/usr/bin/env bash
# Sets up, builds (a warning in our own code fails the build) and runs every
# test, one per core: with more at once the suite took longer, not less (the
# embedded engine's processes contend for the cores' caches and flushes). On a
# machine of two or three cores one more test runs beside them, so that a core
# stays at work while a test waits on a server it stopped.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" -DKORTUM_BUILD_TESTS=ON -DKORTUM_WERROR=ON
cd "${BUILD_DIR:-$here/build}"
# A fresh build folder has no record of how long each test ran, and ctest would start
# them in the order they were listed, leaving the long window and server tests for the
# end; the recorded times let it start the longest first. A build folder that has run
# the suite keeps its own record.
if [ ! -f Testing/Temporary/CTestCostData.txt ]; then
    mkdir -p Testing/Temporary
    cp "$here/tests/test-times.txt" Testing/Temporary/CTestCostData.txt
fi
cores="$(nproc)"
jobs=$(( cores < 4 ? cores + 1 : cores ))
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 300
