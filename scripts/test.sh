#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (core, window, command line, fuzz).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build=${BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The Windows build: cross-built with mingw-w64, its core tests run under Wine.
"$here/scripts/build-win32.sh"
"$here/scripts/test-win32.sh"
if [ -x "$here/scripts/fuzz.sh" ]; then
  "$here/scripts/fuzz.sh"
fi
