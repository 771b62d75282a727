#!/usr/bin/env bash
# A CUPS queue that prints to PDF files in a folder of your choice, for tests.
#
#   cups-pdf-printer.sh setup OUTDIR      start a local-only cupsd if none runs, create the
#                                         queue (default name qv-pdf), point its output at
#                                         OUTDIR and make it the default printer
#   cups-pdf-printer.sh teardown          delete the queue and its settings, restore the
#                                         previous default printer, stop the cupsd that
#                                         setup started (a cupsd it found running stays)
#   cups-pdf-printer.sh run OUTDIR [--] CMD [ARGS...]
#                                         setup, run CMD (as the calling user) with
#                                         QV_PRINTER, QV_PDF_OUT and QV_CUPS_PDF_PRINTER_SH
#                                         (this script) set, teardown; exits with CMD's
#                                         status. Removes old *.pdf from OUTDIR first. Holds
#                                         a lock, so concurrent runs take turns.
#   cups-pdf-printer.sh locked [--] CMD [ARGS...]
#                                         run CMD holding the lock that run holds, with
#                                         nothing set up: for tests that talk to the
#                                         scheduler (Print Setup) while another run may
#                                         stop it
#   cups-pdf-printer.sh wait OUTDIR [COUNT [SECONDS]]
#                                         wait until COUNT (1) PDF files are in OUTDIR and
#                                         the queue has no unfinished job; prints their paths
#   cups-pdf-printer.sh status            what the scheduler and the queue look like
#
# Environment: QV_PRINTER_NAME (queue name, default qv-pdf).
# setup/teardown need root; without root (and without password-less sudo) they exit 77,
# which CTest can treat as "skipped" (SKIP_RETURN_CODE 77).
#
# The cupsd started here listens on /run/cups/cups.sock only (no TCP port), browses
# nothing and shares nothing. No printer discovery is ever run. Its own cupsd.conf lives
# in the state folder (/run/quorvenda-cups), which is also its ServerRoot (printers.conf,
# ppd/); of /etc/cups only cups-pdf-<queue>.conf is written, and teardown removes it.
set -euo pipefail
SELF="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
. "$(dirname "$SELF")/lib/common.sh"
QV_LOG_TAG=cups-pdf-printer

PRINTER="${QV_PRINTER_NAME:-qv-pdf}"
STATE="${QV_CUPS_STATE_DIR:-/run/quorvenda-cups}"
SOCKET=/run/cups/cups.sock
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
BACKEND=/usr/lib/cups/backend/cups-pdf
PDF_CONF="/etc/cups/cups-pdf-$PRINTER.conf"
LOCK="${TMPDIR:-/tmp}/quorvenda-cups-$PRINTER.lock"
export CUPS_SERVER="$SOCKET"

case "$PRINTER" in
    *[!A-Za-z0-9_-]* | '') qv_die "bad queue name '$PRINTER'" ;;
esac

usage() { sed -n '2,/^set -euo/p' "$SELF" | sed -e '$d' -e 's/^# \{0,1\}//' >&2; exit 2; }

scheduler_up() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }

# The pid of the cupsd that setup started, when it still runs.
our_cupsd_pid() {
    local pid
    [ -f "$STATE/cupsd.pid" ] || return 1
    pid="$(cat "$STATE/cupsd.pid")"
    [ -n "$pid" ] && [ -r "/proc/$pid/comm" ] && [ "$(cat "/proc/$pid/comm")" = cupsd ] || return 1
    echo "$pid"
}

write_cupsd_conf() {
    {
        echo "# cupsd for quorvenda's tests: local socket only, no browsing, nothing shared."
        echo "Listen $SOCKET"
        echo "Browsing No"
        echo "BrowseLocalProtocols none"
        echo "DefaultShared No"
        echo "WebInterface No"
        echo "ErrorPolicy abort-job"
        echo "JobRetryLimit 0"
        # The stock file's access rules and policies, without its listeners and browsing.
        grep -Ev '^[[:space:]]*(Listen|Port|SSLListen|SSLPort|Browsing|BrowseLocalProtocols|BrowseWebIF|DefaultShared|WebInterface|ErrorPolicy|IdleExitTimeout)([[:space:]]|$)' \
            /usr/share/cups/cupsd.conf.default
    } >"$STATE/cupsd.conf.new"
    mv "$STATE/cupsd.conf.new" "$STATE/cupsd.conf"
}

start_cupsd() {
    if scheduler_up; then
        if ! our_cupsd_pid >/dev/null; then
            qv_log "using the cupsd that is already running (not started here: its own settings for listening and browsing apply)"
        fi
        return 0
    fi
    write_cupsd_conf
    cupsd -t -c "$STATE/cupsd.conf" >/dev/null 2>"$STATE/cupsd-check.log" \
        || { cat "$STATE/cupsd-check.log" >&2; qv_die "cupsd rejects $STATE/cupsd.conf"; }
    mkdir -p /run/cups
    if [ -S "$SOCKET" ]; then rm -f "$SOCKET"; fi   # left by a scheduler that is gone
    setsid cupsd -f -c "$STATE/cupsd.conf" </dev/null >>"$STATE/cupsd.log" 2>&1 &
    echo $! >"$STATE/cupsd.pid"
    local i
    for i in $(seq 1 100); do
        scheduler_up && return 0
        our_cupsd_pid >/dev/null || break
        sleep 0.1
    done
    tail -n 20 "$STATE/cupsd.log" /var/log/cups/error_log 2>/dev/null >&2 || true
    qv_die "cupsd did not come up"
}

stop_our_cupsd() {
    local pid i
    pid="$(our_cupsd_pid)" || { rm -f "$STATE/cupsd.pid"; return 0; }
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 1 100); do
        [ -d "/proc/$pid" ] || break
        sleep 0.1
    done
    if [ -d "/proc/$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -f "$STATE/cupsd.pid"
}

# lpadmin warns on every -P that drivers are deprecated: keep that out of the logs.
lpadmin_q() {
    local out rc=0
    out="$(lpadmin "$@" 2>&1)" || rc=$?
    grep -v 'drivers are deprecated' <<<"$out" >&2 || true
    return "$rc"
}

need_root() {
    # Re-runs this script as root for SUBCOMMAND, or exits 77 when that is impossible.
    if qv_is_root; then return 0; fi
    if qv_can_be_root || { [ -t 0 ] && command -v sudo >/dev/null 2>&1; }; then
        qv_as_root env QV_PRINTER_NAME="$PRINTER" QV_CUPS_STATE_DIR="$STATE" "$SELF" "$@"
        exit $?
    fi
    qv_log "skipped: '$1' needs root (run as root or with password-less sudo)"
    exit 77
}

cmd_setup() {
    [ "$#" -eq 1 ] || usage
    local out="$1"
    case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
    need_root setup "$out"

    QV_LOG_TAG=cups-pdf-printer ensure_packages cups printer-driver-cups-pdf
    [ -x "$BACKEND" ] && [ -f "$PPD" ] || qv_die "cups-pdf backend or its PPD missing"
    mkdir -p "$STATE"
    chmod 0755 "$STATE"
    : >"$STATE/.quorvenda-cups-state"

    if [ ! -d "$out" ]; then
        mkdir -p "$out"
        # cups-pdf writes as the job's owner: give the folder to the user who asked.
        if [ -n "${SUDO_UID:-}" ]; then chown "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$out"; fi
    fi

    start_cupsd

    # Remember the default printer we replace (once, so re-running setup keeps the first).
    if [ ! -f "$STATE/previous-default" ]; then
        lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' >"$STATE/previous-default" || true
    fi

    # cups-pdf reads /etc/cups/cups-pdf-<queue>.conf for jobs on <queue>.
    cat >"$PDF_CONF.new" <<EOF
# Written by quorvenda's scripts/cups-pdf-printer.sh; removed by its teardown.
Out $out
AnonDirName $out
Spool /var/spool/cups-pdf/SPOOL
Label 2
TitlePref 1
UserUMask 0022
Grp lp
EOF
    mv "$PDF_CONF.new" "$PDF_CONF"
    mkdir -p /var/spool/cups-pdf/SPOOL

    # Label=2 in the queue's own options as well: cups-pdf takes the PPD's default over its
    # settings file, and the PPD of cups-pdf 3.0.3 (Debian testing) has Label 0, which names
    # two jobs of one title alike, the second file taking the first one's place.
    lpadmin_q -p "$PRINTER" -E -v "cups-pdf:/$PRINTER" -P "$PPD" \
        -o printer-error-policy=abort-job -o printer-is-shared=false -o Label=2
    cupsenable "$PRINTER"
    cupsaccept "$PRINTER"
    lpadmin_q -d "$PRINTER"

    local def
    def="$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')"
    [ "$def" = "$PRINTER" ] || qv_die "default printer is '$def', not '$PRINTER'"
    echo "QV_PRINTER=$PRINTER"
    echo "QV_PDF_OUT=$out"
}

cmd_teardown() {
    [ "$#" -eq 0 ] || usage
    need_root teardown
    if scheduler_up; then
        cancel -a "$PRINTER" 2>/dev/null || true
        lpadmin -x "$PRINTER" 2>/dev/null || true
        local prev=""
        [ -f "$STATE/previous-default" ] && prev="$(cat "$STATE/previous-default")"
        if [ -n "$prev" ] && [ "$prev" != "$PRINTER" ] && lpstat -p "$prev" >/dev/null 2>&1; then
            lpadmin_q -d "$prev" || true
        fi
    fi
    rm -f "$PDF_CONF" "$PDF_CONF.new"
    stop_our_cupsd
    # The state folder is also the ServerRoot of the cupsd started here (printers.conf,
    # ppd/ and so on); remove it when it is one that setup made.
    if [ -f "$STATE/.quorvenda-cups-state" ]; then rm -rf "$STATE"; fi
}

pdfs_in() { find "$1" -maxdepth 1 -type f -name '*.pdf' 2>/dev/null | sort; }

cmd_wait() {
    [ "$#" -ge 1 ] && [ "$#" -le 3 ] || usage
    local out="$1" count="${2:-1}" secs="${3:-60}"
    local deadline=$((SECONDS + secs)) n jobs
    while :; do
        n="$(pdfs_in "$out" | wc -l)"
        jobs="$(lpstat -o "$PRINTER" 2>/dev/null || true)"
        if [ "$n" -ge "$count" ] && [ -z "$jobs" ]; then
            pdfs_in "$out"
            return 0
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            qv_log "timed out after ${secs}s: $n of $count PDF file(s) in $out"
            lpstat -l -o "$PRINTER" >&2 2>/dev/null || true
            tail -n 15 /var/log/cups/error_log /var/log/cups/cups-pdf-*_log 2>/dev/null >&2 || true
            return 1
        fi
        sleep 0.2
    done
}

cmd_locked() {
    [ "${1:-}" = "--" ] && shift
    [ "$#" -ge 1 ] || usage
    exec 9>>"$LOCK"
    chmod 0666 "$LOCK" 2>/dev/null || true
    flock -w 600 9 || qv_die "could not get $LOCK"
    exec "$@"
}

cmd_run() {
    [ "$#" -ge 2 ] || usage
    local out="$1"; shift
    [ "$1" = "--" ] && shift
    [ "$#" -ge 1 ] || usage
    case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
    mkdir -p "$out"
    # What is in OUTDIR afterwards is from this run only.
    find "$out" -maxdepth 1 -type f -name '*.pdf' -delete

    exec 9>>"$LOCK"
    chmod 0666 "$LOCK" 2>/dev/null || true
    flock -w 600 9 || qv_die "could not get $LOCK"

    local rc=0
    "$SELF" setup "$out" >/dev/null || rc=$?
    if [ "$rc" -ne 0 ]; then
        "$SELF" teardown || true
        return "$rc"
    fi
    trap '"$SELF" teardown || true' EXIT
    # CMD runs in the background so that a signal to this script reaches it at once (and
    # the teardown above still runs).
    QV_PRINTER="$PRINTER" QV_PDF_OUT="$out" QV_CUPS_PDF_PRINTER_SH="$SELF" "$@" &
    local child=$!
    trap 'kill -TERM "$child" 2>/dev/null; wait "$child" 2>/dev/null; exit 143' TERM HUP
    trap 'kill -INT "$child" 2>/dev/null; wait "$child" 2>/dev/null; exit 130' INT
    wait "$child" || rc=$?
    return "$rc"
}

cmd_status() {
    if scheduler_up; then
        lpstat -r -d -v 2>&1 || true
        lpstat -p "$PRINTER" 2>&1 || true
        if our_cupsd_pid >/dev/null; then echo "cupsd: started by setup (pid $(our_cupsd_pid))"; fi
    else
        echo "scheduler is not running"
    fi
    [ -f "$PDF_CONF" ] && sed -n 's/^Out /PDF output folder: /p' "$PDF_CONF"
    return 0
}

[ "$#" -ge 1 ] || usage
sub="$1"; shift
case "$sub" in
    setup) cmd_setup "$@" ;;
    teardown) cmd_teardown "$@" ;;
    run) cmd_run "$@" ;;
    locked) cmd_locked "$@" ;;
    wait) cmd_wait "$@" ;;
    status) cmd_status "$@" ;;
    -h|--help|help) usage ;;
    *) usage ;;
esac
