#!/usr/bin/env bash
# Builds the .deb from BUILD_DIR with CPack and checks its metadata and contents, the
# desktop entry and the icon.   usage: package_deb.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: package_deb.sh BUILD_DIR}" && pwd)"
fail() { echo "package_deb: FAIL: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(find "$work" -maxdepth 1 -name 'quorvenda_*.deb' | head -n1)"
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no quorvenda_*.deb made"; }
echo "ok: built ${deb##*/}"

[ "$(dpkg-deb -f "$deb" Package)" = quorvenda ] || fail "package name"
desc="$(dpkg-deb -f "$deb" Description | head -n1)"
[ "$desc" = "MDI desktop shell with sheets, toolbar settings and a menu tree" ] \
    || fail "description is '$desc'"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 libxcb1 fonts-arphic-uming; do
    grep -qw -- "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
echo "ok: control fields ($depends)"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
for f in ./usr/bin/quorvenda ./usr/share/applications/quorvenda.desktop \
         ./usr/share/icons/hicolor/scalable/apps/quorvenda.svg; do
    grep -qxF "$f" "$work/files" || { cat "$work/files"; fail "the package lacks $f"; }
done
echo "ok: contents"

dpkg-deb -x "$deb" "$work/root"
[ -x "$work/root/usr/bin/quorvenda" ] || fail "usr/bin/quorvenda is not executable"
desktop-file-validate "$work/root/usr/share/applications/quorvenda.desktop" \
    || fail "the desktop entry does not validate"
grep -qx 'Exec=quorvenda' "$work/root/usr/share/applications/quorvenda.desktop" || fail "Exec line"
grep -qx 'Icon=quorvenda' "$work/root/usr/share/applications/quorvenda.desktop" || fail "Icon line"
/usr/bin/python3 - "$work/root/usr/share/icons/hicolor/scalable/apps/quorvenda.svg" <<'PY' \
    || fail "the icon is no well-formed SVG"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
assert root.get("viewBox"), "no viewBox"
PY
echo "ok: desktop entry and icon"

# It starts: the packaged binary finds all its libraries and stays up until stopped.
starts() {   # starts BINARY
    if ldd "$1" | grep -q 'not found'; then ldd "$1"; fail "$1 lacks libraries"; fi
    local status=0
    QT_QPA_PLATFORM=offscreen HOME="$work" timeout 3 "$1" >"$work/run.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] || { cat "$work/run.log"; fail "$1 ended with status $status within 3 s"; }
}
starts "$work/root/usr/bin/quorvenda"
echo "ok: the packaged binary starts"

# It installs: as root, and only where no quorvenda package is installed already (so that a
# developer's own installation is never touched), install it with dpkg, start it, purge it.
if [ "$(id -u)" = 0 ] && ! dpkg-query -W -f='${Status}' quorvenda 2>/dev/null | grep -q installed; then
    trap 'dpkg -P quorvenda >/dev/null 2>&1; rm -rf "$work"' EXIT
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
    starts /usr/bin/quorvenda
    dpkg -P quorvenda >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -P failed"; }
    [ ! -e /usr/bin/quorvenda ] || fail "purging left /usr/bin/quorvenda"
    echo "ok: installs with dpkg, starts, purges"
else
    echo "skip: dpkg install (not root, or a quorvenda package is installed)"
fi
