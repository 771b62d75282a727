#!/usr/bin/env bash
# Checks the test printer of scripts/cups-pdf-printer.sh: it is the default printer, and a
# PDF printed to it with lp lands in $QV_PDF_OUT with its text intact, and a second job of the
# same title in a file of its own.
# Runs inside `scripts/cups-pdf-printer.sh run OUTDIR -- cups_pdf_printer.sh`.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${QV_PRINTER:?run me through scripts/cups-pdf-printer.sh run}" "${QV_PDF_OUT:?}"

fail() { echo "cups_pdf_printer: FAIL: $*"; exit 1; }

default="$(lpstat -d | sed -n 's/^system default destination: //p')"
[ "$default" = "$QV_PRINTER" ] || fail "default printer is '$default', expected '$QV_PRINTER'"
echo "ok: $QV_PRINTER is the default printer"

find "$QV_PDF_OUT" -maxdepth 1 -name '*.pdf' -delete
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
text="quorvenda print check $$"
/usr/bin/python3 "$here/lib/make_pdf.py" "$work/check.pdf" "$text"

start=$(date +%s%N)
lp -t "print check" "$work/check.pdf" >/dev/null      # no -d: the default printer
landed="$("$QV_CUPS_PDF_PRINTER_SH" wait "$QV_PDF_OUT" 1 60)" || fail "no PDF landed in $QV_PDF_OUT"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "ok: the job landed in ${ms} ms: $landed"

[ "$(printf '%s\n' "$landed" | wc -l)" -eq 1 ] || fail "expected one PDF, got: $landed"
pdfinfo "$landed" | grep -q '^Pages: *1$' || fail "the PDF has not exactly one page"
pdftotext "$landed" - | grep -qF "$text" || fail "the PDF does not show '$text'"
echo "ok: one page showing '$text'"

# A second job of the same title lands beside the first, not in its place: the print tests count
# the files.
lp -t "print check" "$work/check.pdf" >/dev/null
both="$("$QV_CUPS_PDF_PRINTER_SH" wait "$QV_PDF_OUT" 2 60)" \
    || fail "a second job of the same title left $(find "$QV_PDF_OUT" -maxdepth 1 -name '*.pdf' | wc -l) PDF file(s)"
echo "ok: two jobs of one title, two files: $(echo $both)"
