#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-san/ (or $BUILD_DIR) and runs the whole suite there. Leaks are checked; only
# the libraries' own are suppressed (tests/lsan.supp). Kept out of
# .ci/run: the sanitizer build and its slower suite would take the CI past 20 minutes.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$here/build-san}"
"$here/scripts/build.sh" -DKORTUM_BUILD_TESTS=ON -DKORTUM_SANITIZE=ON
cd "$BUILD_DIR"
XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}" QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "$(nproc)" --timeout 900
