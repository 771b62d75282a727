#!/usr/bin/env bash
# The X-input soak (x_input_soak.py) in a private desktop session of its own, against the
# sanitizer build by default. Not run by CTest: it lasts QV_SOAK_MINUTES (default 30).
#
# usage: tests/soak/run.sh [PROGRAM] [ARTIFACTS_DIR]
#   PROGRAM        default build-asan/bin/quorvenda (scripts/test with QV_SANITIZE_RUN=1
#                  builds it)
#   ARTIFACTS_DIR  default build-asan/artifacts/soak: soak.log (the report each minute),
#                  program-N.log (each run's output), hang-N.txt (gdb backtraces)
# environment: QV_SOAK_MINUTES, QV_SEED, QV_SOAK_END (x_input_soak.py says what each does)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
program="$(realpath "${1:-$root/build-asan/bin/quorvenda}")"
artifacts="${2:-$root/build-asan/artifacts/soak}"
minutes="${QV_SOAK_MINUTES:-30}"
[ -x "$program" ] || { echo "soak: no program at $program" >&2; exit 2; }

# A sanitizer report ends the run it was found in (the soak counts it and starts again);
# leaks are reported when a run ends. The quarantine of freed memory is held at 16 MB, four
# times the heap the program holds: at the default 256 MB resident memory is mostly freed
# blocks, which hides whatever the program itself gains or loses. Smaller ones (4 and 8 MB),
# and giving free pages back at once, lower resident memory but not its rise. Allocation
# stacks are taken by the unwinder that reads the libraries' unwind tables, 12 frames deep.
# The fast one follows frame pointers, which the toolkit's libraries do not keep: it records
# stray frames, and its store of stacks grows without end (up to 1 MB a minute). This one's
# store stops growing once each path has been seen, and its stacks show the toolkit's
# frames. Each thread's own quarantine, which it hands on to the shared one when full, is
# held at 64 kB instead of 1 MB: the toolkit's pool of painting threads (one a processor)
# would otherwise hold back a megabyte of freed blocks each, filling and emptying as they
# come and go, and resident memory would swing with the pool.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:quarantine_size_mb=16:thread_local_quarantine_size_kb=64:fast_unwind_on_malloc=0:malloc_context_size=12}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0}"
export QV_SOAK_MINUTES="$minutes"

# The session's limit: the soak's minutes, a start-up's worth per hang, and room to clean up.
limit=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 * 1.2 + 600 }')
exec "$root/tests/e2e/lib/session.sh" --timeout "$limit" --artifacts "$artifacts" -- \
    /usr/bin/python3 "$here/x_input_soak.py" "$program"
