#!/usr/bin/env bash
# The time to answer a key: qv_keys_probe (the program) against qv_keys_bare (a bare Qt program of
# the same shape; its header says what the bare sheet is and why it is the fair one), with 1, 50
# and 200 sheets open. Each side runs on an Xvfb of its own with openbox (without a window manager
# no Qt window is active and no shortcut works), pinned to one core; qv_keys_client presses Alt+F,
# New (Alt+F, N, then Enter timed) and Ctrl+W with XTest in both, alternating trial by trial, and
# times each from the key press to the last DAMAGE report before 150 ms of quiet. Prints the
# medians, the ratios ours/bare and the goal (ratio <= 1.10), and the load average before and
# after.
#
#   bench/keys/run.sh [BUILD_DIR] [TRIALS]
#
# BUILD_DIR defaults to build (relative to the repository), TRIALS to 15.
# QV_KEYS_SHEETS lists the sheet counts (default "1 50 200").
# QV_BENCH_CPU picks the core for both programs (default 0); both X servers share the next one.
# QV_BENCH_CPU=any pins nothing (on a loaded machine a pinned process waits for its one core).
# QV_KEYS_VERBOSE=1 prints every trial. QV_KEYS_SMOKE=1 is the CTest form: a long quiet
# (400 ms, for a loaded machine), no warm-up rounds; its status only says that every key repainted
# something (the ratios it prints mean nothing).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build}
[[ $build = /* ]] || build=$root/$build
trials=${2:-15}
counts=${QV_KEYS_SHEETS:-1 50 200}
cpu=${QV_BENCH_CPU:-0}
ncpu=$(nproc)
if [[ $cpu = any ]]; then
  pin=() xpin=()
else
  pin=(taskset -c "$cpu") xpin=(taskset -c "$(((cpu + 1) % ncpu))")
fi
quiet=150
warmup=2
if [[ ${QV_KEYS_SMOKE:-0} = 1 ]]; then
  quiet=400
  warmup=0
fi

probe=$build/bin/qv_keys_probe
bare=$build/bin/qv_keys_bare
client=$build/bin/qv_keys_client
for exe in "$probe" "$bare" "$client"; do
  if [[ ! -x $exe ]]; then
    echo "missing $exe: build the targets qv_keys_probe, qv_keys_bare and qv_keys_client" \
      "(the client needs libxcb-xtest0-dev and libxcb-damage0-dev)" >&2
    exit 1
  fi
done
for tool in Xvfb openbox taskset xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/packages.txt)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-keys.XXXXXX")
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  pids=()
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export QT_QPA_PLATFORM=xcb

# start_display VAR: a display of its own with Xvfb (which picks a free number) and openbox on it;
# its name goes into VAR.
start_display() {
  local pid number=$work/display.${#pids[@]}
  "${xpin[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" \
    >"$number.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do
    [[ -s $number ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $number ]]; then
    echo "could not start Xvfb" >&2
    cat "$number.log" >&2
    exit 1
  fi
  DISPLAY=:$(head -n 1 "$number") openbox --sm-disable >"$number.openbox.log" 2>&1 &
  pids+=($!)
  printf -v "$1" ':%s' "$(head -n 1 "$number")"
}

# start_program VAR DISPLAY EXE SHEETS: starts EXE with SHEETS sheets, waits for its "ready"
# line and activates its frame; VAR gets the frame's window id.
start_program() {
  local var=$1 display=$2 exe=$3 sheets=$4 out=$work/$(basename "$3").out line=
  DISPLAY=$display "${pin[@]}" "$exe" --sheets "$sheets" >"$out" 2>"$out.err" &
  pids+=($!)
  for _ in $(seq 600); do
    line=$(grep -m1 '^ready ' "$out" || true)
    [[ -n $line ]] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $line ]]; then
    echo "$exe did not get ready with $sheets sheets" >&2
    cat "$out.err" >&2
    exit 1
  fi
  line=${line#ready }
  # Asked again until it is active: a window manager may keep the focus where the last key went.
  local window active=
  window=$((${line%% *}))
  for _ in $(seq 60); do
    DISPLAY=$display xdotool windowactivate "$window" >/dev/null 2>&1 || true
    sleep 0.5
    active=$(DISPLAY=$display xdotool getactivewindow 2>/dev/null || true)
    [[ $active = "$window" ]] && break
  done
  if [[ $active != "$window" ]]; then
    echo "$exe: its frame could not be activated" >&2
    exit 1
  fi
  printf -v "$var" '%s' "${line%% *}"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
start_display ours_display
start_display bare_display
if ((${#pin[@]})); then
  echo "programs on core $cpu, X servers on core ${xpin[2]}; $trials trials a key, alternating;" \
    "quiet $quiet ms"
else
  echo "programs and X servers on any core; $trials trials a key, alternating; quiet $quiet ms"
fi
echo "goal: time ours/bare <= 1.10 (medians, ms; cpu: the program's time on a processor;" \
  "queued: its time waiting for one)"
printf '%-7s %-7s %8s %8s %7s %-8s %8s %8s %7s %7s %7s\n' sheets key "ours" "bare" ratio goal \
  "cpu ours" "cpu bare" ratio queued queued
rc=0
for n in $counts; do
  start_program ours_window "$ours_display" "$probe" "$n"
  start_program bare_window "$bare_display" "$bare" "$n"
  "$client" --ours "$ours_display:$ours_window:$work/qv_keys_probe.out" \
    --bare "$bare_display:$bare_window:$work/qv_keys_bare.out" \
    --trials "$trials" --warmup "$warmup" --quiet-ms "$quiet" --label "$n" \
    ${QV_KEYS_VERBOSE:+--verbose} || rc=$?
  # The two programs go; the X servers stay for the next count.
  kill "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true
  wait "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true
  pids=("${pids[@]:0:${#pids[@]}-2}")
done
echo "load average (1, 5, 15 min): before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)" \
  "on $ncpu cores"
exit "$rc"
