#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a Linux desktop and a player would see it:
# every file in its place, the desktop entry and the AppStream metainfo valid, icons of the right sizes,
# `--version`, and a quiet headless run of the installed binary from another working directory, with the
# XDG folders of a fresh user.
#   check-install.sh BUILD_DIR CMAKE VERSION APP_ID
set -euo pipefail
build=$1 cmake=$2 version=$3 id=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install failed"; }
p=$tmp/prefix
for f in bin/wobblecrash share/wobblecrash/content/scenes/index.json share/wobblecrash/content/sounds/click.wav \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$p/$f" ] || fail "missing $f"
done
for size in 64 128 256; do
    png=$p/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "missing $png"
    # PNG header: width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop entry does not validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$p/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
        { cat "$tmp/as.log"; fail "metainfo does not validate"; }
fi
grep -q "^Icon=$id$" "$p/share/applications/$id.desktop" || fail "desktop entry names another icon"

mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
out=$("$p/bin/wobblecrash" --version)
[[ "$out" == "wobblecrash $version"* ]] || fail "--version printed \"$out\""

# A fresh user: the XDG variables point into the temporary home.
env -u XDG_PICTURES_DIR HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_STATE_HOME="$tmp/home/state" \
    XDG_CONFIG_HOME="$tmp/home/config" "$p/bin/wobblecrash" --headless --frames 60 --seed 3 \
    >"$tmp/stdout" 2>"$tmp/stderr" || { cat "$tmp/stderr"; fail "the installed game failed"; }
[ ! -s "$tmp/stdout" ] || { cat "$tmp/stdout"; fail "a normal run printed on stdout"; }
[ ! -s "$tmp/stderr" ] || { cat "$tmp/stderr"; fail "a normal run printed on stderr"; }
[ -f "$tmp/home/data/wobblecrash/settings.sqlite3" ] || fail "no settings store in XDG_DATA_HOME"
grep -q "random seed: 3" "$tmp/home/state/wobblecrash/diagnostics.log" || fail "the seed is not in the log"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the game wrote into its working directory: $(ls -A "$tmp/elsewhere")"
echo "check-install: OK"
