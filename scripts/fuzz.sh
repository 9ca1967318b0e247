#!/usr/bin/env bash
# Builds the binary parsers' libFuzzer targets (ID3v1, ID3v2, .lnk; fuzz/CMakeLists.txt)
# with clang in their own build folder and runs each for a bounded time from the seed
# corpus in fuzz/corpus. A crash, a sanitizer report, a timeout or running out of memory is
# a finding and fails the script. Inputs reach 1 MiB
# (an ID3v2 tag is read whole, and slow paths only show on large ones); a single input that
# runs longer than the per-input time-out is a hang, a finding like a crash.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
# The .lnk parser is small: a shorter run covers it.
declare -A target_seconds=([lnk]=${FUZZ_SECONDS:-10})

# The fuzz targets are defined in fuzz/CMakeLists.txt, built with clang in their own folder.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="${FUZZ_CC:-clang}" -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" \
  -DCORVANEL_BUILD_FUZZERS=ON -DCORVANEL_BUILD_SHELL=OFF -DCORVANEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target id3v1_fuzz id3v2_fuzz lnk_fuzz >/dev/null
declare -A max_len=([id3v1]=4096 [id3v2]=1048576 [lnk]=65536)

for target in id3v1 id3v2 lnk; do
  work="$build/corpus-$target"
  artifacts="$build/artifacts-$target/"
  mkdir -p "$work" "$artifacts"
  run_seconds=${target_seconds[$target]:-$seconds}
  echo "fuzzing $target for ${run_seconds}s"
  # New inputs go into the work folder; the seeds in the repository stay as they are.
  if ! "$build/fuzz/${target}_fuzz" -max_total_time="$run_seconds" -max_len="${max_len[$target]}" -timeout=30 \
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
