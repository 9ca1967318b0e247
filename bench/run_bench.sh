#!/usr/bin/env bash
# Whole-process timings of corvanel-cli on COUNT empty files on tmpfs, side by side in one
# run with the bare system-call loops (bench/bare_loops.c) and the peer tools where they
# are installed (find; mmv; perl's rename as file-rename). Not a test: prints a table of
# medians, ratios to the bare loops and peak memory per row.
#   bench/run_bench.sh [BUILD_DIR] [COUNT] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-100000}
runs=${3:-5}
cli=$build/src/corvanel-cli
bare=$build/bench/bare_loops
work=$(mktemp -d /dev/shm/corvanel-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
dir=$work/files
journal=$work/journal

"$bare" make "$dir" "$count"
"$bare" make "$work/one" 1
made=$(find "$dir" -maxdepth 1 -type f | wc -l)
if [ "$made" -ne "$count" ]; then
  echo "only $made of $count files were created (inode limit of the file system?)" >&2
  exit 1
fi
(cd "$dir" && ls -U) > "$work/names"

median() {
  local -a v
  mapfile -t v < <(sort -g)
  echo "${v[$(((${#v[@]} - 1) / 2))]}"
}
# "ms kib" of one whole process run of the command.
once() { "$bare" time 1 "$@"; }

declare -A ms rss
add() {  # add KEY "ms kib"
  local key=$1 m k
  read -r m k <<<"$2"
  ms[$key]+="$m "
  if [ -z "${rss[$key]:-}" ] || [ "$k" -gt "${rss[$key]}" ]; then rss[$key]=$k; fi
}
med() { printf '%s\n' ${ms[$1]} | median; }

have_mmv=$(command -v mmv || true)
have_perl=$(command -v file-rename || true)
replace=(--panel 替换 --set 编辑框替换源=.txt --set 编辑框替换标=.dat)

for _ in $(seq "$runs"); do
  # Loading: each tool in turn on the same files.
  add bare_list "$(once "$bare" list "$dir")"
  add find "$(once find "$dir" -mindepth 1 -printf '%f\t%s\t%y\t%M\t%A+\t%T+\t%h\n')"
  add list "$(once "$cli" list "$dir")"
  add list_one "$(once "$cli" list "$work/one")"
  add preview "$(once "$cli" preview "${replace[@]}" "$dir")"
  # Renaming: .txt -> .dat by each tool, put back by the bare loop between them.
  add bare_rename "$(once "$bare" rename "$dir" .txt .dat)"
  "$bare" rename "$dir" .dat .txt >/dev/null 2>&1
  add rename "$(once "$cli" rename --journal "$journal" "${replace[@]}" "$dir")"
  "$bare" rename "$dir" .dat .txt >/dev/null 2>&1
  add rename_one "$(once "$cli" rename --journal "$journal" "${replace[@]}" "$work/one")"
  "$bare" rename "$work/one" .dat .txt >/dev/null 2>&1
  if [ -n "$have_mmv" ]; then
    add mmv "$(once sh -c 'cd "$1" && exec mmv "*.txt" "#1.dat"' sh "$dir")"
    "$bare" rename "$dir" .dat .txt >/dev/null 2>&1
  fi
  if [ -n "$have_perl" ]; then
    add perl "$(once sh -c 'cd "$1" && exec file-rename "s/\.txt\z/.dat/" < "$2"' sh "$dir" "$work/names")"
    "$bare" rename "$dir" .dat .txt >/dev/null 2>&1
  fi
done
left=$(find "$dir" -maxdepth 1 -name '*.txt' | wc -l)
[ "$left" -eq "$count" ] || echo "warning: $left of $count names are back to .txt" >&2

row() {  # row LABEL KEY BASEKEY BUDGET
  local m b
  m=$(med "$2")
  b=$(med "$3")
  awk -v l="$1" -v m="$m" -v b="$b" -v budget="$4" 'BEGIN { printf "| %-44s | %9.1f | %6.2fx | %-9s |\n", l, m, m / b, budget }'
}
per_row() {  # per_row LABEL KEY ONEKEY BUDGET
  awk -v l="$1" -v k="${rss[$2]}" -v k1="${rss[$3]}" -v n="$count" -v budget="$4" \
      'BEGIN { printf "| %-44s | %9.0f | %7s | %-9s |\n", l, (k - k1) * 1024 / n, "B/row", budget }'
}

echo "$count empty files on tmpfs; whole processes, medians of $runs runs side by side"
echo "| command                                      |        ms |  ratio  | budget    |"
echo "|----------------------------------------------|-----------|---------|-----------|"
row "bare readdir + statx" bare_list bare_list ""
[ -n "$(command -v find)" ] && row "find -printf" find bare_list ""
row "corvanel-cli list" list bare_list "<= 2.5x"
row "bare readdir + renameat2(RENAME_NOREPLACE)" bare_rename bare_rename ""
[ -n "$have_mmv" ] && row "mmv" mmv bare_rename ""
[ -n "$have_perl" ] && row "perl's rename (file-rename, names on stdin)" perl bare_rename ""
row "corvanel-cli rename (替换 .txt -> .dat)" rename bare_rename "<= 1.5x"
awk -v m="$(med preview)" 'BEGIN { printf "| %-44s | %9.1f | %7s | %-9s |\n", "corvanel-cli preview (替换), whole process", m, "", "< 500 ms" }'
# Two parts that ordering and safety ask for, timed on their own in process.
if [ -x "$build/bench/part_costs" ]; then
  read -r order_ms journal_ms < <("$build/bench/part_costs" "$work" "$count" "$runs")
  awk -v l="name order (keys + sort), in process" -v m="$order_ms" -v t="$(med list)" \
    'BEGIN { printf "| %-44s | %9.1f | %6.0f%% | of list   |\n", l, m, 100 * m / t }'
  awk -v l="write-ahead journal, in process" -v m="$journal_ms" -v t="$(med rename)" \
    'BEGIN { printf "| %-44s | %9.1f | %6.0f%% | of rename |\n", l, m, 100 * m / t }'
fi
per_row "peak memory of list, per row" list list_one "<= 256 B"
per_row "peak memory of rename, per row" rename rename_one "<= 1 KiB"
