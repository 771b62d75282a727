# Shared shell functions for scripts/run, scripts/test and the test harness.
# Source it from bash:  . "$(dirname "$0")/lib/common.sh"

# Repository root (the folder above scripts/).
QV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
QV_PACKAGES_FILE="$QV_ROOT/scripts/packages.txt"

# The two builds are the presets of CMakePresets.json. build/ is shared by
# scripts/run and scripts/test: both configure it with the same preset, so
# switching between them never triggers a rebuild.
QV_MAIN_BUILD_DIR=build
QV_MAIN_BUILD_ARGS=(--preset default)
# build-asan/: AddressSanitizer + UndefinedBehaviorSanitizer, no benchmarks.
QV_ASAN_BUILD_DIR=build-asan
QV_ASAN_BUILD_ARGS=(--preset asan)

qv_log() { printf '%s: %s\n' "${QV_LOG_TAG:-${0##*/}}" "$*" >&2; }
qv_die() { qv_log "error: $*"; exit 1; }

qv_is_root() { [ "$(id -u)" = 0 ]; }

# Run a command as root: directly when we are root, else through sudo
# (non-interactively when there is no terminal to ask for a password).
qv_as_root() {
    if qv_is_root; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        if [ -t 0 ]; then sudo "$@"; else sudo -n "$@"; fi
    else
        qv_log "need root for: $* (not root and no sudo)"
        return 1
    fi
}

# True when root can be had without asking anybody.
qv_can_be_root() {
    qv_is_root || { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }
}

# The package names listed in scripts/packages.txt (comments and blanks dropped).
qv_package_list() {
    sed -e 's/#.*//' -e 's/[[:space:]]\+/\n/g' "$QV_PACKAGES_FILE" | sed '/^$/d'
}

# ensure_packages [PKG...]
# Installs those of the given packages (default: scripts/packages.txt) that are
# not installed yet. Runs apt-get update only when something is missing.
# QV_SKIP_INSTALL=1 skips the step (for machines managed by other means).
ensure_packages() {
    local -a wanted missing=()
    if [ "$#" -gt 0 ]; then wanted=("$@"); else mapfile -t wanted < <(qv_package_list); fi
    [ "${#wanted[@]}" -gt 0 ] || return 0
    if [ "${QV_SKIP_INSTALL:-0}" = 1 ]; then
        qv_log "QV_SKIP_INSTALL=1: not checking packages"
        return 0
    fi
    if ! command -v dpkg-query >/dev/null 2>&1; then
        qv_log "warning: no dpkg-query (not Debian?); install these yourself: ${wanted[*]}"
        return 0
    fi
    local installed
    installed="$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null \
        | awk '$2 == "ii" { print $1 }')" || true
    local p
    for p in "${wanted[@]}"; do
        grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
    done
    [ "${#missing[@]}" -gt 0 ] || return 0

    qv_log "installing missing packages: ${missing[*]}"
    qv_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q \
        || qv_log "warning: apt-get update failed; trying the install anyway"
    qv_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" </dev/null \
        || qv_die "could not install: ${missing[*]}"
}

# remove_old_fontconfig_alias
# Earlier versions of these scripts installed a fontconfig alias file for the faces the
# program's forms name, which changed those faces for every program on the machine. The
# program now maps them itself; this removes such a file where an earlier run put it, only
# when it is exactly the file those scripts installed.
QV_OLD_FONTCONFIG_ALIAS_NAME=30-quorvenda-aliases.conf
QV_OLD_FONTCONFIG_ALIAS_SHA256=2ef51bf433773525098832e92ae920433c736869ba1d3d0147629f2a5ee62cb8
remove_old_fontconfig_alias() {
    local dir file
    for dir in /etc/fonts/conf.d "${XDG_CONFIG_HOME:-$HOME/.config}/fontconfig/conf.d"; do
        file="$dir/$QV_OLD_FONTCONFIG_ALIAS_NAME"
        [ -f "$file" ] && [ ! -L "$file" ] || continue
        [ "$(sha256sum <"$file" | cut -d' ' -f1)" = "$QV_OLD_FONTCONFIG_ALIAS_SHA256" ] || continue
        if [ -w "$dir" ]; then
            rm -f -- "$file" && qv_log "removed the font aliases an earlier run installed: $file"
        else
            qv_log "note: $file is left from an earlier run; remove it as root"
        fi
    done
}

# configure_and_build BUILD_DIR [EXTRA CMAKE ARGS...]
# Configures BUILD_DIR (qv_configure), then builds everything in it.
configure_and_build() {
    qv_configure "$@" && qv_build "$1"
}

# qv_configure BUILD_DIR [EXTRA CMAKE ARGS...]
# Configures BUILD_DIR with Ninja when it has not been configured, or was
# configured with other arguments; with nothing changed it does nothing.
qv_configure() {
    local build_dir
    build_dir="$(qv_build_path "$1")"; shift
    local stamp="$build_dir/.qv-configure-args"
    local args
    # The presets' text is part of the arguments: a changed preset configures again.
    args="$(printf '%s\n' -G Ninja "$@"; cksum <"$QV_ROOT/CMakePresets.json")"
    if [ -f "$build_dir/CMakeCache.txt" ] && [ ! -f "$build_dir/build.ninja" ]; then
        # Configured before with another generator or interrupted: start over.
        rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
    fi
    if [ ! -f "$build_dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$args" ]; then
        qv_log "configuring $build_dir"
        rm -f "$stamp"
        cmake -S "$QV_ROOT" -B "$build_dir" -G Ninja "$@" || return 1
        printf '%s\n' "$args" >"$stamp"
    fi
}

# qv_build BUILD_DIR [TARGET...]: builds the targets (default: all) of a configured BUILD_DIR.
qv_build() {
    local build_dir
    build_dir="$(qv_build_path "$1")"; shift
    local -a targets=()
    [ "$#" -eq 0 ] || targets=(--target "$@")
    cmake --build "$build_dir" --parallel "${QV_JOBS:-$(nproc)}" "${targets[@]}" || return 1
}

# qv_build_path DIR: DIR, relative paths taken from the repository root.
qv_build_path() {
    case "$1" in /*) printf '%s\n' "$1" ;; *) printf '%s\n' "$QV_ROOT/$1" ;; esac
}

# qv_has_display: true when a display is there to show windows on.
qv_has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

# qv_private_home DIR: points HOME and the XDG folders at folders under DIR
# (made here), so that test runs neither read nor write the user's own settings.
qv_private_home() {
    local base="$1"
    mkdir -p "$base/home" "$base/config" "$base/data" "$base/cache" "$base/state" "$base/runtime"
    chmod 0700 "$base/runtime"
    export HOME="$base/home"
    export XDG_CONFIG_HOME="$base/config"
    export XDG_DATA_HOME="$base/data"
    export XDG_CACHE_HOME="$base/cache"
    export XDG_STATE_HOME="$base/state"
    export XDG_RUNTIME_DIR="$base/runtime"
    # Fontconfig writes a cache it had to make into the first cache folder it may write to,
    # which for root is the system's own. A run short of address space (the tests' `ulimit -v`)
    # reads fonts that do not all load and would leave there, as valid, caches missing them, for
    # every program after it. Test runs list a folder of their own first; where the system's
    # caches are valid they are still read as they are.
    mkdir -p "$base/cache/fontconfig"
    cat >"$base/config/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$base/cache/fontconfig</cachedir>
  <include ignore_missing="yes">${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}</include>
</fontconfig>
EOF
    export FONTCONFIG_FILE="$base/config/fonts.conf"
}
