#!/usr/bin/env bash
# A private desktop session for one end-to-end test: Xvfb on a free display, a window manager,
# a D-Bus session bus and the AT-SPI bus; runs CMD in it with a time limit and removes
# everything it started when CMD ends (or the session is interrupted).
#
# usage: session.sh [options] [--] CMD [ARGS...]
#   --timeout SECS     time limit for CMD (default 120); on expiry CMD's process group
#                      gets SIGTERM, 5 s later SIGKILL, and the session exits 124
#   --artifacts DIR    folder for screenshots and logs (default $QV_E2E_ARTIFACTS, else
#                      ./artifacts/e2e); its *.png and *.log files are removed first
#   --screen WxHxD     Xvfb screen (default 1280x1024x24)
#   --wm NAME          the window manager: openbox (default), icewm or xfwm4 (xfwm4 reads
#                      its settings through xfconfd, which the session bus starts: the bus
#                      then starts before it, also with --no-a11y)
#   --no-wm            no window manager
#   --no-a11y          no D-Bus session and no AT-SPI bus
#   --keep-home        keep the temporary HOME (its path is printed) for a look afterwards
#
# CMD sees: DISPLAY, XAUTHORITY, DBUS_SESSION_BUS_ADDRESS, HOME and XDG_* in a temporary
# folder, QT_ACCESSIBILITY=1, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, QV_E2E_ARTIFACTS (the
# folder above), QV_E2E_LIB (this folder, also on PYTHONPATH), QV_E2E_PYTHON (Debian's
# /usr/bin/python3, which has the gi module), QV_E2E_SESSION (this session's id).
# Exit status: CMD's; 124 on time-out; 70 when the session itself could not be started.
set -euo pipefail

LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$LIB/../../../scripts/lib/common.sh"
QV_LOG_TAG=e2e-session

timeout_s=120
artifacts="${QV_E2E_ARTIFACTS:-$PWD/artifacts/e2e}"
screen=1280x1024x24
want_wm=1
wm=openbox
want_a11y=1
keep_home=0
while [ "$#" -gt 0 ]; do
    case "$1" in
        --timeout) timeout_s="$2"; shift 2 ;;
        --artifacts) artifacts="$2"; shift 2 ;;
        --screen) screen="$2"; shift 2 ;;
        --wm) wm="$2"; shift 2 ;;
        --no-wm) want_wm=0; shift ;;
        --no-a11y) want_a11y=0; shift ;;
        --keep-home) keep_home=1; shift ;;
        --) shift; break ;;
        -h|--help) sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed -e '$d' -e 's/^# \{0,1\}//'; exit 0 ;;
        -*) qv_log "unknown option $1"; exit 2 ;;
        *) break ;;
    esac
done
[ "$#" -gt 0 ] || { qv_log "no command given (see --help)"; exit 2; }

for tool in Xvfb xauth xprop timeout setsid; do
    command -v "$tool" >/dev/null 2>&1 || { qv_log "missing $tool: run scripts/test (or install scripts/packages.txt)"; exit 70; }
done
case "$wm" in
    openbox) wm_command=(openbox --sm-disable) ;;
    # IceWM alone, without its session's helpers (no tray programs, no sound).
    icewm) wm_command=(icewm) ;;
    # Xfce's window manager without the rest of Xfce, no compositing (nothing here needs it,
    # and it would only load the machine), no session manager.
    xfwm4) wm_command=(xfwm4 --compositor=off --sm-client-disable) ;;
    *) qv_log "unknown window manager $wm"; exit 2 ;;
esac
[ "$want_wm" = 0 ] || command -v "$wm" >/dev/null 2>&1 || { qv_log "missing $wm"; exit 70; }
if [ "$want_a11y" = 1 ]; then
    for tool in dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null 2>&1 || { qv_log "missing $tool (dbus, at-spi2-core)"; exit 70; }
    done
fi

mkdir -p "$artifacts"
artifacts="$(cd "$artifacts" && pwd)"
find "$artifacts" -maxdepth 1 -type f \( -name '*.png' -o -name '*.log' \) -delete

session_id="qv$$-$RANDOM$RANDOM"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/qv-e2e.XXXXXX")"
export QV_E2E_SESSION="$session_id"   # every process started from here inherits it

declare -a helper_pids=()   # process-group leaders started here, in start order
cmd_pid=""

# Processes (other than this shell) whose environment carries this session's id.
session_processes() {
    local dir pid kv
    for dir in /proc/[0-9]*; do
        pid="${dir#/proc/}"
        [ "$pid" = "$$" ] || [ "$pid" = "${BASHPID:-$$}" ] && continue
        {
            while IFS= read -r -d '' kv; do
                if [ "$kv" = "QV_E2E_SESSION=$session_id" ]; then echo "$pid"; break; fi
            done <"$dir/environ"
        } 2>/dev/null || true
    done
}

stop_group() {   # stop_group PID: TERM its process group, KILL it after 3 s
    local pid="$1" i
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || return 0
    for i in $(seq 1 30); do
        kill -0 "$pid" 2>/dev/null || break
        # A zombie child counts as gone.
        [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ] && break
        sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    set +e
    if [ -n "$cmd_pid" ]; then stop_group "$cmd_pid"; fi
    local i
    for ((i = ${#helper_pids[@]} - 1; i >= 0; i--)); do stop_group "${helper_pids[i]}"; done
    # Anything else the session started (activated services, detached children).
    local left
    left="$(session_processes)"
    if [ -n "$left" ]; then
        kill -TERM $left 2>/dev/null
        sleep 0.5
        left="$(session_processes)"
        [ -z "$left" ] || kill -KILL $left 2>/dev/null
    fi
    if [ "$keep_home" = 1 ]; then
        qv_log "kept $tmp"
    else
        rm -rf "$tmp"
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

fail_start() { qv_log "could not start the session: $*"; exit 70; }

# Waits until COMMAND succeeds, for at most SECS seconds.
wait_until() {
    local secs="$1"; shift
    local deadline=$((SECONDS + secs))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

qv_private_home "$tmp"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER \
      GTK_MODULES NO_AT_BRIDGE QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
export XDG_SESSION_TYPE=x11

# --- X server ----------------------------------------------------------------------
# The server takes its cookie from the file at start-up; the client entry for the
# display number (known only once the server has chosen it) is added afterwards.
export XAUTHORITY="$tmp/Xauthority"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add ":0" . "$cookie"
: >"$tmp/display"
setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -dpi 96 \
    -auth "$XAUTHORITY" 3>"$tmp/display" </dev/null >"$artifacts/xvfb.log" 2>&1 &
helper_pids+=($!)
xvfb_pid=$!
display_ready() { grep -q '^[0-9][0-9]*$' "$tmp/display"; }
if ! wait_until 30 display_ready; then
    kill -0 "$xvfb_pid" 2>/dev/null || fail_start "Xvfb exited (see $artifacts/xvfb.log)"
    fail_start "Xvfb gave no display number within 30 s"
fi
export DISPLAY=":$(cat "$tmp/display")"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
wait_until 10 xprop -root -display "$DISPLAY" _NET_SUPPORTED \
    || fail_start "display $DISPLAY does not answer"

# --- D-Bus session ------------------------------------------------------------------
start_session_bus() {
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/session-bus"
    setsid dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
        </dev/null >"$artifacts/dbus.log" 2>&1 &
    helper_pids+=($!)
    wait_until 15 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetId \
        || fail_start "the D-Bus session bus did not start (see $artifacts/dbus.log)"
}
# xfwm4 ends at once when it cannot reach xfconfd ("Xfconf could not be initialized").
if [ "$want_wm" = 1 ] && [ "$wm" = xfwm4 ]; then
    start_session_bus
fi

# --- window manager ----------------------------------------------------------------
if [ "$want_wm" = 1 ]; then
    setsid "${wm_command[@]}" </dev/null >"$artifacts/$wm.log" 2>&1 &
    helper_pids+=($!)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_until 15 wm_ready || fail_start "$wm did not start (see $artifacts/$wm.log)"
fi

# --- AT-SPI (on the session bus) ---------------------------------------------------
if [ "$want_a11y" = 1 ]; then
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || start_session_bus

    setsid /usr/libexec/at-spi-bus-launcher --launch-immediately \
        </dev/null >"$artifacts/at-spi.log" 2>&1 &
    helper_pids+=($!)
    # Wait for the launcher to own its name before asking for the address: asking first
    # would make the session bus start a second launcher.
    a11y_name_owned() {
        dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
    }
    wait_until 15 a11y_name_owned || fail_start "the AT-SPI bus launcher did not start (see $artifacts/at-spi.log)"
    a11y_address() {
        dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ' | grep -q '^unix:'
    }
    wait_until 15 a11y_address || fail_start "the AT-SPI bus did not start (see $artifacts/at-spi.log)"
    a11y_bus="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d ' ')"
    # Ask the registry for the desktop once: this also starts it when it is activatable.
    wait_until 15 dbus-send --bus="$a11y_bus" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/accessible/root org.freedesktop.DBus.Properties.Get \
        string:org.a11y.atspi.Accessible string:ChildCount \
        || fail_start "the AT-SPI registry does not answer"
    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi

export QV_E2E_ARTIFACTS="$artifacts"
export QV_E2E_LIB="$LIB"
export QV_E2E_PYTHON=/usr/bin/python3
export PYTHONPATH="$LIB${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONDONTWRITEBYTECODE=1

# --- the command -------------------------------------------------------------------
rc=0
timeout -k 5 "$timeout_s" "$@" </dev/null &
cmd_pid=$!
wait "$cmd_pid" || rc=$?
cmd_pid=""
if [ "$rc" -eq 124 ]; then
    qv_log "time limit of ${timeout_s}s reached: $*"
fi
if [ "$rc" -ne 0 ] && command -v import >/dev/null 2>&1; then
    timeout 10 import -window root "$artifacts/session-end.png" >/dev/null 2>&1 \
        && qv_log "screenshot at the end: $artifacts/session-end.png"
fi
exit "$rc"
