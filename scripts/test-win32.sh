#!/usr/bin/env bash
# Runs each cross-built core test program under Wine, one process per program, in a Wine
# prefix of its own inside the build folder. Tests Wine cannot emulate skip with the reason.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${WIN32_BUILD_DIR:-$here/build-win32}
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Windows programs keep the temporary files in the prefix; the real home is not touched.
export HOME="$build/test-home" XDG_CONFIG_HOME="$build/test-home/config" \
  XDG_STATE_HOME="$build/test-home/state" XDG_DATA_HOME="$build/test-home/data"
mkdir -p "$HOME"
wineboot -i >/dev/null 2>&1 || true
failed=()
for program in "$build"/tests/test_*.exe; do
  name=$(basename "$program" .exe)
  log="$build/$name.log"
  if timeout 600 wine "$program" --gtest_brief=1 >"$log" 2>&1; then
    echo "wine $name: $(grep -E '^\[  PASSED  \]' "$log" | tail -1)"
  else
    cat "$log" >&2
    failed+=("$name")
  fi
  tr -d "\r" <"$log" | grep -A1 -E ": Skipped$" | grep -v -E ": Skipped$|^--$" | sed "s/^/  $name skipped: /" || true
done
wineserver -w || true
if ((${#failed[@]})); then
  echo "wine: failed: ${failed[*]}" >&2
  exit 1
fi
