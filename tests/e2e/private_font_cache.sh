#!/usr/bin/env bash
# Test runs keep fontconfig's caches to themselves: under scripts/lib/common.sh's
# qv_private_home, a cache fontconfig has to make lands in the run's own folder and never in a
# cache folder the caller's configuration names (the system's, for root), even where that one
# may be written. A run under `ulimit -v` writes caches that miss the fonts it could not load,
# and every program after it would read them as valid.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/../../scripts/lib/common.sh"

fail() { echo "private_font_cache: FAIL: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The caller's side: one font in a folder no cache knows yet, and a writable cache folder
# standing for the system's.
mkdir -p "$work/fonts" "$work/system-cache"
font="$(fc-match -f '%{file}' 'DejaVu Sans')"
[ -f "$font" ] || fail "no DejaVu Sans file to copy (fc-match gave '$font')"
cp "$font" "$work/fonts/"
cat >"$work/caller.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$work/fonts</dir>
  <cachedir>$work/system-cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE="$work/caller.conf"

(
    qv_private_home "$work/run"
    fc-list : family | grep -q 'DejaVu Sans' || fail "the caller's fonts are not seen in the run"
    [ -z "$(ls -A "$work/system-cache")" ] ||
        fail "the run wrote into the caller's cache folder: $(ls "$work/system-cache")"
    ls "$work/run/cache/fontconfig" | grep -q 'cache' ||
        fail "the run's own cache folder holds no cache"
)
echo "ok: the run's font cache is its own, the caller's fonts are seen"
