#!/usr/bin/env bash
# Builds the binary parsers' libFuzzer targets (ID3v1, ID3v2, .lnk) with clang in their
# own build folder and runs each for a bounded time from the seed corpus in fuzz/corpus. A crash, a sanitizer report,
# a timeout or running out of memory is a finding and fails the script. Inputs reach 1 MiB
# (an ID3v2 tag is read whole, and slow paths only show on large ones); a single input that
# runs longer than the per-input time-out is a hang, a finding like a crash.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
# The .lnk parser is small: a shorter run covers it.
declare -A target_seconds=([lnk]=${FUZZ_SECONDS:-10})
cxx=${FUZZ_CXX:-clang++}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$here/src")

mkdir -p "$build"
declare -A max_len=([id3v1]=4096 [id3v2]=1048576 [lnk]=65536)
declare -A sources=(
  [id3v1]="$here/src/media/id3v1_format.cpp"
  [id3v2]="$here/src/media/id3v2_format.cpp"
  [lnk]="$here/src/media/shell_link_format.cpp"
)
for target in id3v1 id3v2 lnk; do
  "$cxx" "${flags[@]}" -o "$build/${target}_fuzz" "$here/fuzz/${target}_fuzz.cpp" \
    "${sources[$target]}" "$here/src/engine/tag_fields.cpp"
done

for target in id3v1 id3v2 lnk; do
  work="$build/corpus-$target"
  artifacts="$build/artifacts-$target/"
  mkdir -p "$work" "$artifacts"
  run_seconds=${target_seconds[$target]:-$seconds}
  echo "fuzzing $target for ${run_seconds}s"
  # New inputs go into the work folder; the seeds in the repository stay as they are.
  if ! "$build/${target}_fuzz" -max_total_time="$run_seconds" -max_len="${max_len[$target]}" -timeout=30 \
      -rss_limit_mb=1024 \
      -artifact_prefix="$artifacts" -print_final_stats=1 \
      "$work" "$here/fuzz/corpus/$target" >"$build/$target.log" 2>&1; then
    tail -n 60 "$build/$target.log" >&2
    echo "fuzz: finding in $target (see $artifacts)" >&2
    exit 1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" || true
done
echo "fuzz: no findings"
