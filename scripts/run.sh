#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then starts Kelquor.
set -euo pipefail

cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR="${KQ_BUILD_DIR:-build}"
APP="$BUILD_DIR/shell/app/kelquor"
if [ -x "$APP" ]; then
  exec "$APP" "$@"
fi
echo "Kelquor is set up and built. The application itself does not exist yet; the platform libraries and their tests are built in $BUILD_DIR."
