#!/usr/bin/env bash
# Resident-memory growth over sheet open/close cycles, ours beside bare Qt sub-windows, with
# the program's pixmap cache (1 MiB) and with it bounded to 512 KiB.
# usage: run.sh [BUILD_DIR] [CYCLES]
set -uo pipefail
build="${1:-build}"
cycles="${2:-10000}"
bench="$build/bin/qv_memory_bench"
export QT_QPA_PLATFORM=offscreen
for cache in 0 512; do
  label=$([ "$cache" = 0 ] && echo "the program's pixmap cache" || echo "pixmap cache ${cache} KiB")
  echo "== $cycles cycles, $label"
  "$bench" --cycles "$cycles" --pixmap-cache-kib "$cache" 2>/dev/null
  "$bench" --cycles "$cycles" --pixmap-cache-kib "$cache" --bare 2>/dev/null
done
exit 0
