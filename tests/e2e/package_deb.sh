#!/usr/bin/env bash
# Builds the .deb from BUILD_DIR with CPack and checks its metadata and contents, the
# desktop entry, the icon, the AppStream metadata and the manual page, and that lintian finds
# nothing to warn about.   usage: package_deb.sh BUILD_DIR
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
desc="$(dpkg-deb -f "$deb" Description | sed -n 1p)"
[ "$desc" = "MDI desktop shell with sheets, toolbar settings and a menu tree" ] \
    || fail "description is '$desc'"
dpkg-deb -f "$deb" Description | awk 'length > 80 { bad = 1; print } END { exit bad }' \
    || fail "a description line is longer than 80 characters"
# The libraries as dpkg-shlibdeps finds them, and what no library names.
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libcups2 \
           qt6-qpa-plugins fonts-arphic-uming fonts-liberation libxcb1; do
    grep -qw -- "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for dep in qt6-wayland qt6-translations-l10n; do
    grep -qw -- "$dep" <<<"$recommends" || fail "Recommends lacks $dep: $recommends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
echo "ok: control fields (Depends: $depends; Recommends: $recommends)"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
metainfo=./usr/share/metainfo/invalid.quorvenda.quorvenda.metainfo.xml
for f in ./usr/bin/quorvenda ./usr/share/applications/quorvenda.desktop \
         ./usr/share/icons/hicolor/scalable/apps/quorvenda.svg "$metainfo" \
         ./usr/share/man/man1/quorvenda.1.gz ./usr/share/doc/quorvenda/copyright \
         ./usr/share/doc/quorvenda/changelog.gz; do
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

# The software centres' listing: valid with no warning, launching the desktop entry.
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate-tree --no-net "$work/root" >"$work/appstream.log" 2>&1 \
        || { cat "$work/appstream.log"; fail "appstreamcli validate-tree failed"; }
    appstreamcli validate --no-net "$work/root/$metainfo" >>"$work/appstream.log" 2>&1 \
        || { cat "$work/appstream.log"; fail "appstreamcli validate failed"; }
    if grep -E '^ *[EW]: ' "$work/appstream.log"; then fail "appstreamcli warns"; fi
    grep -qF '<launchable type="desktop-id">quorvenda.desktop</launchable>' "$work/root/$metainfo" \
        || fail "the metainfo does not launch quorvenda.desktop"
    grep -qF 'docs/screenshot.png</image>' "$work/root/$metainfo" || fail "no screenshot"
    [ -f "$(dirname "$0")/../../docs/screenshot.png" ] || fail "docs/screenshot.png is missing"
    echo "ok: AppStream metadata"
else
    echo "skip: AppStream metadata (no appstreamcli)"
fi

# The manual page renders without a complaint and says what it must.
man_text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/quorvenda.1.gz" \
            2>"$work/man.log")" || { cat "$work/man.log"; fail "man failed"; }
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "the manual page has faults"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT BUGS; do
    grep -qx "$section" <<<"$man_text" || fail "the manual page lacks $section"
done
grep -q 'takes no arguments' <<<"$man_text" || fail "the manual page does not say it takes no arguments"
grep -qw 'QT_QPA_PLATFORM' <<<"$man_text" || fail "the manual page lacks QT_QPA_PLATFORM"
echo "ok: manual page"

# lintian's view: no error and no warning. As root lintian warns about itself, so it runs as
# nobody when it can.
if command -v lintian >/dev/null 2>&1; then
    lint=(lintian --tag-display-limit 0 "$deb")
    if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1; then
        mkdir -p "$work/lintian-home"
        chown nobody "$work/lintian-home"
        chmod 0755 "$work"
        chmod 0644 "$deb"
        lint=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
              env HOME="$work/lintian-home" "${lint[@]}")
    fi
    "${lint[@]}" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian failed"; }
    cat "$work/lintian.log"
    if grep -E '^[EW]: ' "$work/lintian.log" >/dev/null; then fail "lintian reports errors or warnings"; fi
    echo "ok: lintian"
else
    echo "skip: lintian (not installed)"
fi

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
