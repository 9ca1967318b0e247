#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on FOLDER (optional).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build=${BUILD_DIR:-$here/build}
if [ -x "$build/src/shell/corvanel" ]; then
  exec "$build/src/shell/corvanel" "$@"
fi
exec "$build/src/corvanel-cli" list "${@:-.}"
