# Shared shell functions for scripts/run, scripts/test and the test harness.
# Source it from bash:  . "$(dirname "$0")/lib/common.sh"

# Repository root (the folder above scripts/).
QV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
QV_PACKAGES_FILE="$QV_ROOT/scripts/packages.txt"
QV_FONTCONFIG_ALIAS="$QV_ROOT/scripts/fontconfig/30-quorvenda-aliases.conf"

# build/ is shared by scripts/run and scripts/test: both configure it with the
# same arguments, so switching between them never triggers a rebuild.
QV_MAIN_BUILD_DIR=build
QV_MAIN_BUILD_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON)
# build-asan/: AddressSanitizer + UndefinedBehaviorSanitizer, no benchmarks.
QV_ASAN_BUILD_DIR=build-asan
QV_ASAN_BUILD_ARGS=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1"
                    -DQV_SANITIZE=ON -DQV_WERROR=ON -DQV_BUILD_BENCH=OFF)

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

# install_fontconfig_alias [CONF_DIR]
# Installs the fontconfig aliases (宋体/SimSun/新宋体 -> AR PL UMing CN,
# MS Sans Serif/Arial -> Liberation Sans). Without CONF_DIR: into
# /etc/fonts/conf.d as root, else into the user's fontconfig/conf.d.
# Does nothing when the file there is already the same.
install_fontconfig_alias() {
    local dir="${1:-}"
    if [ -z "$dir" ]; then
        if qv_is_root; then
            dir=/etc/fonts/conf.d
        else
            dir="${XDG_CONFIG_HOME:-$HOME/.config}/fontconfig/conf.d"
        fi
    fi
    local dest="$dir/${QV_FONTCONFIG_ALIAS##*/}"
    if [ -f "$dest" ] && cmp -s "$QV_FONTCONFIG_ALIAS" "$dest"; then
        return 0
    fi
    mkdir -p "$dir"
    install -m 0644 "$QV_FONTCONFIG_ALIAS" "$dest"
    qv_log "installed font aliases: $dest"
}

# configure_and_build BUILD_DIR [EXTRA CMAKE ARGS...]
# Configures BUILD_DIR with Ninja when it has not been configured, or was
# configured with other arguments; then builds. With nothing changed it only
# runs ninja's up-to-date check.
configure_and_build() {
    local build_dir="$1"; shift
    case "$build_dir" in /*) ;; *) build_dir="$QV_ROOT/$build_dir" ;; esac
    local stamp="$build_dir/.qv-configure-args"
    local args
    args="$(printf '%s\n' -G Ninja "$@")"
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
    cmake --build "$build_dir" --parallel "${QV_JOBS:-$(nproc)}" || return 1
}

# qv_has_display: true when a display is there to show windows on.
qv_has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

# qv_private_home DIR: points HOME and the XDG folders at folders under DIR
# (made here) and puts the font aliases into its fontconfig folder, so that
# test runs neither read nor write the user's own settings.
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
    install_fontconfig_alias "$XDG_CONFIG_HOME/fontconfig/conf.d" 2>/dev/null || true
}
