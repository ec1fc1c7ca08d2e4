#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with. Idempotent: when every package is
# already present it does nothing; otherwise it installs the missing ones (through sudo when not root).
set -euo pipefail

packages=(
    cmake g++ clang pkg-config ccache clang-format
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libbullet-dev
    libsdl2-dev libsdl2-mixer-dev libepoxy-dev
    libsqlite3-dev libcurl4-openssl-dev
    nlohmann-json3-dev libfmt-dev libstb-dev libimgui-dev
    fonts-dejavu-core
    xvfb xauth x11-xkb-utils xkb-data libgl1-mesa-dri
    desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# One line per step; apt's own output is kept in a temporary file and shown only when the step fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
step() {
    local what=$1
    shift
    echo "install-deps: $what" >&2
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "install-deps: failed: $what" >&2
        exit 1
    fi
}
step "updating the package lists" $sudo apt-get update -q
step "installing ${missing[*]}" $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
