#!/usr/bin/env bash
# Builds the .deb and its debug-symbol package from BUILD_DIR with CPack and checks their
# metadata and contents, the desktop entry, the icons, the AppStream metadata and the manual
# page, the hardening and the reproducibility of the build, and that lintian finds nothing to
# warn about.   usage: package_deb.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: package_deb.sh BUILD_DIR}" && pwd)"
fail() { echo "package_deb: FAIL: $*"; exit 1; }
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
source_dir="$(cache_value CMAKE_HOME_DIRECTORY)"

work="$(mktemp -d)"
lint_dir=""
trap 'rm -rf "$work" ${lint_dir:+"$lint_dir"}' EXIT

# As the README says, from whatever state build/ is in: here without the files that only a full
# build makes (the compressed changelog and manual page, the PNG icons), as after scripts/run.
rm -rf "$build/packaging/changelog.gz" "$build/packaging/quorvenda.1.gz" "$build/packaging/icons"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pack" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(find "$work/pack" -maxdepth 1 -name 'quorvenda_*.deb' | head -n1)"
ddeb="$(find "$work/pack" -maxdepth 1 -name 'quorvenda-dbgsym_*.ddeb' | head -n1)"
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no quorvenda_*.deb made"; }
[ -n "$ddeb" ] || { cat "$work/cpack.log"; fail "no quorvenda-dbgsym_*.ddeb made"; }
echo "ok: built ${deb##*/} and ${ddeb##*/}"

# Reproducible: made again in another folder, both packages are the same to the byte.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/again" >"$work/cpack-again.log" 2>&1 \
    || { cat "$work/cpack-again.log"; fail "the second cpack failed"; }
for p in "$deb" "$ddeb"; do
    cmp "$p" "$work/again/${p##*/}" || fail "${p##*/} differs when made again"
done
echo "ok: made again, the same"

[ "$(dpkg-deb -f "$deb" Package)" = quorvenda ] || fail "package name"
desc="$(dpkg-deb -f "$deb" Description | sed -n 1p)"
[ "$desc" = "MDI desktop shell with sheets, toolbar settings and a menu tree" ] \
    || fail "description is '$desc'"
dpkg-deb -f "$deb" Description | awk 'length > 80 { bad = 1; print } END { exit bad }' \
    || fail "a description line is longer than 80 characters"
# The libraries as dpkg-shlibdeps finds them, by this distribution's names for them (each
# library the program links, by the package that holds it here), and what no library names.
depends="$(dpkg-deb -f "$deb" Depends)"
has_dep() {   # has_dep NAME_REGEX: Depends names it (alone or as an alternative)
    grep -qE "(^|[,|] *)$1( |,|$)" <<<"$depends"
}
as_regex() { sed 's/[.+]/\\&/g' <<<"$1"; }
package_of() {   # package_of FILE: the installed package that holds FILE (by /lib or /usr/lib)
    local real owner path owners
    [ -n "$1" ] || return 0
    real="$(readlink -f "$1")"
    # Read whole first: a reader that stops at the first match can end dpkg-query by SIGPIPE,
    # which pipefail makes the function's failure (and set -e the script's, without a word).
    owners="$(dpkg-query -S "*/${1##*/}" 2>/dev/null || true)"
    while IFS= read -r owner; do
        path="${owner#*: }"
        [ "$(readlink -f "$path")" = "$real" ] && { echo "${owner%%:*}"; return 0; }
    done <<<"$owners"
}
wanted=(qt6-qpa-plugins fonts-arphic-uming fonts-liberation)
cups_lib="$(ldconfig -p | awk '$1 == "libcups.so.2" && !found { print $NF; found = 1 }')"
[ -n "$cups_lib" ] || fail "no libcups.so.2 on this machine"
wanted+=("$(package_of "$cups_lib")")
# The libraries the program itself names (not theirs), found where the loader finds them. The
# dynamic loader, when the program names it (it uses a symbol of the loader's own), is listed by
# ldd by its path alone ("/lib64/ld-linux-x86-64.so.2 (0x...)"), with no "=>".
ldd "$build/bin/quorvenda" >"$work/ldd"
while read -r lib; do
    wanted+=("$(package_of "$(awk -v l="$lib" '
        $1 == l && $2 == "=>" { print $3; exit }
        $1 ~ /^\// && substr($1, length($1) - length(l)) == "/" l { print $1; exit }' "$work/ldd")")")
done < <(readelf -d "$build/bin/quorvenda" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for dep in "${wanted[@]}"; do
    [ -n "$dep" ] || fail "a library of the program belongs to no package"
    has_dep "$(as_regex "$dep")" || fail "Depends lacks $dep: $depends"
done
for dep in libqt6core6 libqt6widgets6 libc6 libstdc++6; do   # by name, 64-bit time or not
    has_dep "$(as_regex "$dep")(t64)?" || fail "Depends lacks $dep: $depends"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for dep in qt6-wayland qt6-translations-l10n; do
    grep -qw -- "$dep" <<<"$recommends" || fail "Recommends lacks $dep: $recommends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
homepage="$(dpkg-deb -f "$deb" Homepage)"
case "$homepage" in *.invalid* | *example.* ) fail "Homepage names no real place: $homepage" ;; esac
echo "ok: control fields (Depends: $depends; Recommends: $recommends)"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
metainfo="$(grep -E '^\./usr/share/metainfo/[^/]+\.metainfo\.xml$' "$work/files" | head -n1)"
[ -n "$metainfo" ] || { cat "$work/files"; fail "the package has no AppStream metadata"; }
icon_sizes=(16 22 24 32 48 64 128 256)
pngs=()
for size in "${icon_sizes[@]}"; do pngs+=("./usr/share/icons/hicolor/${size}x$size/apps/quorvenda.png"); done
for f in ./usr/bin/quorvenda ./usr/share/applications/quorvenda.desktop \
         ./usr/share/icons/hicolor/scalable/apps/quorvenda.svg "${pngs[@]}" \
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
# Each PNG is a square picture of the size its folder names, with something drawn in it.
/usr/bin/python3 - "$work/root" "${pngs[@]}" <<'PY' || fail "a PNG icon is wrong"
import struct, sys, zlib
root = sys.argv[1]
for path in sys.argv[2:]:
    data = open(root + "/" + path[2:], "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    width, height = struct.unpack(">II", data[16:24])
    size = int(path.split("/")[-3].split("x")[0])
    assert (width, height) == (size, size), f"{path}: {width}x{height}"
    # Not empty: the image data does not squeeze down to nearly nothing.
    chunks, pos = b"", 8
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            chunks += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    pixels = zlib.decompress(chunks)
    assert len(set(pixels)) > 2, path + ": blank"
PY
echo "ok: desktop entry and icons (SVG, PNG at ${icon_sizes[*]})"

# Built as the distribution builds its own packages: hardened (dpkg-buildflags), with no
# absolute path of the build in the binary or its debug symbols, which sit in the -dbgsym
# package under the binary's build id.
binary="$work/root/usr/bin/quorvenda"
dpkg-deb -x "$ddeb" "$work/dbgsym"
build_id="$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')"
[ -n "$build_id" ] || fail "the binary has no build id"
debug_file="$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
[ -f "$debug_file" ] || { dpkg-deb -c "$ddeb"; fail "the -dbgsym package lacks ${debug_file#"$work/dbgsym"}"; }
[ "$(dpkg-deb -f "$ddeb" Depends)" = "quorvenda (= $(dpkg-deb -f "$deb" Version))" ] \
    || fail "the -dbgsym package depends on $(dpkg-deb -f "$ddeb" Depends)"
readelf -S "$debug_file" | grep -q '\.debug_info' || fail "the debug file has no .debug_info"
if readelf -S "$binary" | grep -qE '\.debug_info|\.symtab'; then fail "the binary is not stripped"; fi
readelf -S "$binary" | grep -q '\.gnu_debuglink' || fail "the binary does not name its debug file"
if [ "$(cache_value QV_SANITIZE)" = ON ] || [ "$(cache_value QV_DISTRO_BUILDFLAGS)" != ON ]; then
    echo "skip: hardening and prefix maps (a sanitizer build, or built without dpkg-buildflags)"
else
    # Every file of the program compiled with every flag dpkg-buildflags gives here ...
    flags="$(cd "$source_dir" && for k in CPPFLAGS CXXFLAGS; do
                 DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$k"; done)"
    /usr/bin/python3 - "$build/compile_commands.json" "$source_dir/src/" $flags <<'PY' \
        || fail "not built with the flags of dpkg-buildflags"
import json, shlex, sys
commands, src, flags = sys.argv[1], sys.argv[2], sys.argv[3:]
seen = 0
for entry in json.load(open(commands)):
    if not entry["file"].startswith(src):
        continue
    seen += 1
    words = entry.get("arguments") or shlex.split(entry["command"])
    missing = [f for f in flags if f not in words]
    assert not missing, f"{entry['file']} lacks {missing}"
assert seen, "no file of src/ in " + commands
PY
    for f in "$binary" "$debug_file"; do
        if grep -qaF "$source_dir/" "$f"; then fail "${f##*/} holds the source path $source_dir"; fi
    done
    echo "ok: built with dpkg-buildflags' flags, no build path in the binary or its symbols"
    # ... and the binary hardened as that makes it (control-flow protection is left out:
    # the C library's start files have no such mark, so no program here shows it).
    if command -v hardening-check >/dev/null 2>&1; then
        hardening-check "$binary" >"$work/hardening.log" 2>&1 || true
        wanted=("Position Independent Executable" "Stack protected" "Fortify Source functions"
                "Read-only relocations" "Immediate binding")
        for w in "${wanted[@]}"; do
            grep -q "^ *$w: yes" "$work/hardening.log" \
                || { cat "$work/hardening.log"; fail "hardening-check: not '$w: yes'"; }
        done
        echo "ok: hardened (${#wanted[@]} protections: ${wanted[*]})"
    else
        echo "skip: hardening-check (not installed)"
    fi
fi
echo "ok: debug symbols apart"

# The software centres' listing: valid with no warning, launching the desktop entry.
if command -v appstreamcli >/dev/null 2>&1; then
    # With no home page to name, AppStream 1.0 and later warn that none is named (and so fail
    # the validation on that alone): that warning, and only it, is expected then.
    expected='^$'
    [ -n "$homepage" ] || expected=': url-homepage-missing$'
    for what in "validate-tree --no-net $work/root" "validate --no-net --pedantic $work/root/$metainfo"; do
        status=0
        # shellcheck disable=SC2086
        appstreamcli $what >"$work/appstream-one.log" 2>&1 || status=$?
        cat "$work/appstream-one.log" >>"$work/appstream.log"
        if grep -E '^ *[EW]: ' "$work/appstream-one.log" | grep -vE "$expected"; then
            fail "appstreamcli ${what%% *} warns"
        fi
        if [ "$status" -ne 0 ] && ! grep -qE "^ *W: .*$expected" "$work/appstream-one.log"; then
            cat "$work/appstream-one.log"; fail "appstreamcli ${what%% *} failed"
        fi
    done
    # The id in reverse-DNS form, and the file named after it.
    if grep -E 'cid-' "$work/appstream.log"; then fail "appstreamcli finds fault with the id"; fi
    id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$work/root/$metainfo" | head -n1)"
    [ "${metainfo##*/}" = "$id.metainfo.xml" ] || fail "the metainfo file is not named after its id $id"
    grep -qF '<launchable type="desktop-id">quorvenda.desktop</launchable>' "$work/root/$metainfo" \
        || fail "the metainfo does not launch quorvenda.desktop"
    # The home page the package names, and no made-up address (a screenshot only where one is
    # published).
    if grep -E 'https?://[^<]*\.invalid|https?://[^<]*example\.' "$work/root/$metainfo"; then
        fail "the metainfo names an address that leads nowhere"
    fi
    if [ -n "$homepage" ]; then
        grep -qF "<url type=\"homepage\">$homepage</url>" "$work/root/$metainfo" || fail "no homepage url"
    fi
    if grep -q '<screenshot' "$work/root/$metainfo"; then
        grep -qE '<image>https://[^<]+\.png</image>' "$work/root/$metainfo" || fail "the screenshot is no https PNG"
    fi
    echo "ok: AppStream metadata (${id})"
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

# lintian's view of both packages: no error and no warning. As root lintian warns about itself,
# so it runs as nobody when it can: on copies in a folder of its own under /tmp, started there,
# since nobody may enter neither this test's working folder nor its temporary one (both under
# /root, mode 0700, for a clone there).
if command -v lintian >/dev/null 2>&1; then
    lint=(lintian --tag-display-limit 0 "$deb" "$ddeb")
    lint_cwd="$work"
    if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1; then
        lint_dir="$(mktemp -d /tmp/qv-lintian.XXXXXX)"
        chmod 0755 "$lint_dir"
        install -m 0644 "$deb" "$ddeb" "$lint_dir/"
        install -d -o nobody "$lint_dir/home"
        lint=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
              env HOME="$lint_dir/home" lintian --tag-display-limit 0
              "$lint_dir/${deb##*/}" "$lint_dir/${ddeb##*/}")
        lint_cwd="$lint_dir"
    fi
    (cd "$lint_cwd" && "${lint[@]}") >"$work/lintian.log" 2>&1 \
        || { cat "$work/lintian.log"; fail "lintian failed"; }
    [ -z "$lint_dir" ] || rm -rf "$lint_dir"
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
