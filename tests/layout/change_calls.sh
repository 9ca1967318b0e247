#!/usr/bin/env bash
# Files are changed in one place: the platform's rename, attribute, time and tag-write
# calls appear only in the platform layer, in the tag formats that wrap the rewrite
# (src/media) and in the per-kind changes that the apply step makes (src/run/changes.cpp).
# Prints every other call and fails when there is one.
set -euo pipefail
src=${1:?usage: change_calls.sh SOURCE_DIR}/src
calls='\b(RenameNoReplace|SetAttributes|SetFileTimes|WriteId3v1|WriteId3v2|ReplaceFileHead)\('
found=$(grep -rnE "$calls" "$src" --include='*.cpp' --include='*.h' |
  grep -vE "^$src/(platform/|media/id3v[12](_format)?\.(cpp|h):|run/changes\.cpp:)" || true)
if [ -n "$found" ]; then
  echo "calls that change files outside the apply step:"
  echo "$found"
  exit 1
fi
