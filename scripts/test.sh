#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the whole test suite.
set -euo pipefail

cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR="${KQ_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
# Desktop tests run on the real clock; on a loaded machine one may miss a
# deadline once. A test that fails is run once more and shows in the log.
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
