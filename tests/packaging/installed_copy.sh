#!/bin/sh
# Installs both products into a temporary prefix, moves that prefix away, and
# plays a headless script with the moved copy: it must find its own data, and
# no installed file may name the checkout or the build folder.
#   installed_copy.sh BUILD_DIR SOURCE_DIR
# The copy goes to a temporary folder outside both (kept when the test fails).
set -eu
build=$1 source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/lp-installed.XXXXXX")
fail() { echo "FAIL: $* (files in $work)" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" --strip >"$work/install.log"
mv "$work/prefix" "$work/moved"
root=$work/moved

for f in bin/lintarparuvel bin/lintar-server share/lintarparuvel/Scenes/MainScene.json \
         share/applications/io.github.lintarparuvel.LintarParuvel.desktop \
         share/metainfo/io.github.lintarparuvel.LintarParuvel.metainfo.xml \
         share/icons/hicolor/256x256/apps/io.github.lintarparuvel.LintarParuvel.png \
         share/icons/hicolor/16x16/apps/io.github.lintarparuvel.LintarParuvel.png \
         share/man/man6/lintarparuvel.6 share/man/man8/lintar-server.8 \
         lib/systemd/system/lintar-server.service share/lintar-server/content/news.txt \
         share/lintar-server/content/latestVersion.txt share/doc/lintar-server/operators-guide.md; do
    [ -f "$root/$f" ] || fail "$f is not installed"
done

# Neither the checkout's path nor the build folder's may appear in any installed file.
for path in "$(cd "$source" && pwd -P)" "$(cd "$build" && pwd -P)"; do
    if grep -rlF "$path" "$root" >"$work/named"; then
        fail "installed files name $path: $(tr '\n' ' ' <"$work/named")"
    fi
done

"$root/bin/lintarparuvel" --help >"$work/help"
grep -qF "$root/share/lintarparuvel" "$work/help" || fail "--help does not show the moved data folder: $(grep -F -- --assets "$work/help")"

# A short play from the moved copy: its scenes, templates, art and texts all load from there.
cat >"$work/play.lps" <<SCRIPT
wait 1
tap 320 200
wait 2
screenshot $work/shot.png
SCRIPT
HOME=$work/home XDG_DATA_HOME=$work/xdg "$root/bin/lintarparuvel" --headless --seed 7 --size 640x360 \
    --script "$work/play.lps" >"$work/play.log" 2>&1 || { cat "$work/play.log" >&2; fail "the installed game did not play"; }
[ -s "$work/shot.png" ] || fail "the installed game drew no picture"
[ -f "$work/xdg/lintarparuvel/preferences.sqlite" ] || fail "the player's data did not go to the XDG data folder"

"$root/bin/lintar-server" --version | grep -q "lintar-server" || fail "the installed server does not start"

# The desktop entry, the metadata and the unit, checked by their own tools where installed.
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/share/applications/io.github.lintarparuvel.LintarParuvel.desktop"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$root/share/metainfo/io.github.lintarparuvel.LintarParuvel.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "the AppStream metadata does not validate"; }
fi
if command -v systemd-analyze >/dev/null; then
    # The unit names PREFIX/bin/lintar-server; here that is the moved copy's. Its manual page
    # is not installed system-wide here, so the Documentation= check is left out.
    unit=$work/lintar-server.service
    sed "s|^ExecStart=[^ ]*/lintar-server |ExecStart=$root/bin/lintar-server |" \
        "$root/lib/systemd/system/lintar-server.service" >"$unit"
    # A line it cannot parse is only a warning to systemd, so any word of it fails here.
    SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no "$unit" >"$work/verify.log" 2>&1 &&
        [ ! -s "$work/verify.log" ] || { cat "$work/verify.log" >&2; fail "systemd-analyze verify refuses the unit"; }
fi
rm -rf "$work"
echo "installed copy: ok"
