#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" -DKORTUM_BUILD_TESTS=OFF
exec "${BUILD_DIR:-$here/build}/src/app/kortum"
