#!/usr/bin/env bash
# Instructions of one fill and one walk at 32,767 items against 16,383, for ours and for a bare
# QTreeWidget, counted by callgrind around those calls alone (qv_menutree_once). Linear work
# gives 2.00; the goal for ours is 2.05 at most.
#
#   bench/menutree/callgrind_ratio.sh [BUILD_DIR] [SHAPE...]
#
# BUILD_DIR defaults to build-bench (relative to the repository); shapes default to
# flat deep bushy. Exit status 1 when a ratio of ours is above the goal.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-bench}
[[ $build = /* ]] || build=$root/$build
shift || true
shapes=("$@")
[[ ${#shapes[@]} -gt 0 ]] || shapes=(flat deep bushy)

once=$build/bin/qv_menutree_once
[[ -x $once ]] || { echo "missing $once: build the target qv_menutree_once first" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "needs valgrind" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-callgrind.XXXXXX")
trap 'rm -rf "$work"' EXIT

count() {   # count SIDE SHAPE N: instructions inside qv_collect_SIDE
  local out=$work/$1.$2.$3
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect="qv_collect_$1" --callgrind-out-file="$out" \
    "$once" "$1" "$2" "$3" > "$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
  awk '/^(summary|totals):/ { n = $2 } END { print n }' "$out"
}

status=0
printf '%-6s %-5s %14s %14s %7s\n' shape side "16,383" "32,767" ratio
for shape in "${shapes[@]}"; do
  for side in ours bare; do
    small=$(count "$side" "$shape" 16383)
    large=$(count "$side" "$shape" 32767)
    ratio=$(awk -v a="$large" -v b="$small" 'BEGIN { printf "%.3f", a / b }')
    printf '%-6s %-5s %14d %14d %7s\n' "$shape" "$side" "$small" "$large" "$ratio"
    if [[ $side = ours ]] && awk -v r="$ratio" 'BEGIN { exit !(r > 2.05) }'; then status=1; fi
  done
done
exit "$status"
