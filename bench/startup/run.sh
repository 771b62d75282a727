#!/usr/bin/env bash
# Start-up to interactive and peak memory: qv_startup_probe (the program, ended once its frame is
# interactive) against qv_startup_bare (a bare Qt program of the same shape), each as a whole
# process, alternating, pinned to one core. Prints the medians and the ratios ours/bare.
#
#   bench/startup/run.sh [BUILD_DIR] [ROUNDS]
#
# BUILD_DIR defaults to build-bench (relative to the repository), ROUNDS to 30.
# Both programs stop at the same point, the frame's first paint (first_paint.h).
# QV_BENCH_PLATFORM=offscreen (Qt's offscreen platform, the more repeatable), xvfb (the xcb
# platform on an Xvfb server this script starts and stops itself) or both (the default: offscreen,
# then under X).
# QV_BENCH_CPU picks the core (default 0).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-bench}
[[ $build = /* ]] || build=$root/$build
rounds=${2:-30}
platform=${QV_BENCH_PLATFORM:-both}
cpu=${QV_BENCH_CPU:-0}

if [[ $platform = both ]]; then
  rc=0
  QV_BENCH_PLATFORM=offscreen "$0" "$build" "$rounds" || rc=$?
  echo
  QV_BENCH_PLATFORM=xvfb "$0" "$build" "$rounds" || rc=$?
  exit "$rc"
fi

probe=$build/bin/qv_startup_probe
bare=$build/bin/qv_startup_bare
for exe in "$probe" "$bare"; do
  if [[ ! -x $exe ]]; then
    echo "missing $exe: build the targets qv_startup_probe and qv_startup_bare first" >&2
    exit 1
  fi
done
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
command -v taskset >/dev/null || { echo "needs taskset (util-linux)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

case $platform in
  offscreen)
    export QT_QPA_PLATFORM=offscreen
    ;;
  xvfb)
    command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package: xvfb)" >&2; exit 1; }
    for n in $(seq 90 140); do
      [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$n ]] && break
        sleep 0.1
      done
      if kill -0 "$xvfb_pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X$n ]]; then
        export DISPLAY=:$n
        break
      fi
      xvfb_pid=
    done
    [[ -n $xvfb_pid ]] || { echo "could not start Xvfb" >&2; exit 1; }
    export QT_QPA_PLATFORM=xcb
    ;;
  *)
    echo "QV_BENCH_PLATFORM must be offscreen, xvfb or both" >&2
    exit 1
    ;;
esac
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/runtime}
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# One run: appends "milliseconds kilobytes" to the file named after the kind.
measure() {
  local kind=$1 exe=$2 t0 t1 rc=0
  t0=$EPOCHREALTIME
  taskset -c "$cpu" /usr/bin/time -f "%M" -o "$work/rss" "$exe" >/dev/null 2>"$work/err" || rc=$?
  t1=$EPOCHREALTIME
  if ((rc != 0)); then
    echo "$kind: $exe exited with $rc" >&2
    cat "$work/err" >&2
    exit 1
  fi
  awk -v a="$t0" -v b="$t1" -v m="$(tail -n 1 "$work/rss")" \
    'BEGIN { printf "%.3f %d\n", (b - a) * 1000, m }' >>"$work/$kind"
}

median() {  # column of a file
  sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "platform: $QT_QPA_PLATFORM${DISPLAY:+ (Xvfb $DISPLAY)}, core $cpu, $rounds rounds each, alternating"
# A warm-up run of each (libraries into the page cache, font cache built), not counted.
measure warm "$probe"
measure warm "$bare"
for ((i = 1; i <= rounds; ++i)); do
  if ((i % 2)); then
    measure ours "$probe"
    measure bare "$bare"
  else
    measure bare "$bare"
    measure ours "$probe"
  fi
  measure null /bin/true
done

ours_ms=$(median "$work/ours" 1)
bare_ms=$(median "$work/bare" 1)
null_ms=$(median "$work/null" 1)
ours_kb=$(median "$work/ours" 2)
bare_kb=$(median "$work/bare" 2)
awk -v om="$ours_ms" -v bm="$bare_ms" -v nm="$null_ms" -v ok="$ours_kb" -v bk="$bare_kb" 'BEGIN {
  printf "%-28s %12s %12s %8s\n", "median", "ours", "bare", "ours/bare"
  printf "%-28s %12.2f %12.2f %8.3f\n", "wall time to interactive ms", om, bm, om / bm
  printf "%-28s %12.2f %12.2f %8.3f\n", "  less process overhead ms", om - nm, bm - nm, (om - nm) / (bm - nm)
  printf "%-28s %12d %12d %8.3f\n", "peak RSS KiB", ok, bk, ok / bk
  printf "(process overhead: taskset + time + exec of /bin/true, median %.2f ms)\n", nm
  printf "goal: ours/bare <= 1.05 for time and memory: time %s, memory %s\n",
    (om / bm <= 1.05 ? "met" : "NOT met"), (ok / bk <= 1.05 ? "met" : "NOT met")
}'
