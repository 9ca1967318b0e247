#!/usr/bin/env bash
# Cross-builds the platform, core, command line and core tests for 64-bit Windows with
# mingw-w64 into build-win32/ (set WIN32_BUILD_DIR to change). Needs no Qt and no ICU.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${WIN32_BUILD_DIR:-$here/build-win32}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" -DCORVANEL_BUILD_SHELL=OFF "$@" >/dev/null
cmake --build "$build" -j2
