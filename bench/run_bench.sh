#!/usr/bin/env bash
# Loads, previews and renames 100,000 empty files on tmpfs with corvanel-cli and compares
# each against a bare system-call loop over the same names. Not a test: prints figures.
#   bench/run_bench.sh [BUILD_DIR] [COUNT]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-100000}
cli=$build/src/corvanel-cli
bare=$build/bench/bare_loops
work=$(mktemp -d /dev/shm/corvanel-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
dir=$work/files
journal=$work/journal
runs=5

"$bare" make "$dir" "$count"
"$bare" make "$work/empty" 1

median_of() {  # runs a command $runs times, prints the median of what it prints
  local -a values=()
  for _ in $(seq "$runs"); do values+=("$("$@" 2>/dev/null)"); done
  printf '%s\n' "${values[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p"
}

# Elapsed milliseconds of a run, from its summary ("总耗时 X 单位").
run_ms() {
  "$cli" "$@" 2>/dev/null | awk '/总耗时/ {sub(/\r$/, ""); v=$2; u=$3; if (u=="秒") v*=1000; else if (u=="分") v*=60000; else if (u=="时") v*=3600000; print v; exit}'
}

read -r list_ms list_rss < <("$bare" time "$runs" "$cli" list "$dir")
read -r empty_ms empty_rss < <("$bare" time "$runs" "$cli" list "$work/empty")
bare_list_ms=$(median_of "$bare" list "$dir")
bare_list_process_ms=$("$bare" time "$runs" "$bare" list "$dir" | cut -d' ' -f1)

preview_ms=$(median_of run_ms preview --panel 替换 --set 编辑框替换源=.txt --set 编辑框替换标=.dat "$dir")

rename_values=()
bare_rename_values=()
for _ in $(seq "$runs"); do
  rename_values+=("$(run_ms rename --journal "$journal" --panel 替换 --set 编辑框替换源=.txt --set 编辑框替换标=.dat "$dir")")
  bare_rename_values+=("$("$bare" rename "$dir" .dat .txt 2>/dev/null)")
done
rename_ms=$(printf '%s\n' "${rename_values[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
bare_rename_ms=$(printf '%s\n' "${bare_rename_values[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")

awk -v n="$count" -v l="$list_ms" -v bl="$bare_list_process_ms" -v bli="$bare_list_ms" \
    -v p="$preview_ms" -v r="$rename_ms" -v br="$bare_rename_ms" \
    -v rss="$list_rss" -v rss0="$empty_rss" 'BEGIN {
  printf "files: %d on tmpfs, medians of several runs\n", n
  printf "load:    corvanel-cli list %.0f ms (whole process), bare readdir+statx %.0f ms (process) / %.0f ms (loop): ratio %.2f\n", l, bl, bli, l / bl
  printf "preview: replace panel run %.0f ms (budget 500 ms)\n", p
  printf "rename:  replace panel run %.0f ms, bare renameat2 loop %.0f ms: ratio %.2f\n", r, br, r / br
  printf "memory:  peak RSS %d KiB with the list, %d KiB without: %.0f bytes per row\n", rss, rss0, (rss - rss0) * 1024 / n
}'
