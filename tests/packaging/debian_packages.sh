#!/bin/sh
# Builds the two Debian packages and checks what they hold and need:
# the game's files only in the game's package, the server's only in the
# server's, library dependencies named, nothing under the build's paths.
#   debian_packages.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -eu
build=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
game=$(ls "$work"/lintarparuvel_*.deb) || fail "no game package"
server=$(ls "$work"/lintar-server_*.deb) || fail "no server package"

dpkg-deb -c "$game" | awk '{print $NF}' >"$work/game.files"
dpkg-deb -c "$server" | awk '{print $NF}' >"$work/server.files"
dpkg-deb -f "$game" Depends >"$work/game.depends"
dpkg-deb -f "$server" Depends >"$work/server.depends"

has() { grep -qxF "./$2" "$work/$1.files" || fail "$1 package lacks /$2"; }
has game usr/bin/lintarparuvel
has game usr/share/lintarparuvel/Scenes/MainScene.json
has game usr/share/applications/io.github.lintarparuvel.LintarParuvel.desktop
has game usr/share/metainfo/io.github.lintarparuvel.LintarParuvel.metainfo.xml
has game usr/share/icons/hicolor/48x48/apps/io.github.lintarparuvel.LintarParuvel.png
has game usr/share/man/man6/lintarparuvel.6
has server usr/bin/lintar-server
has server usr/lib/systemd/system/lintar-server.service
has server usr/share/lintar-server/content/news.txt
has server usr/share/doc/lintar-server/operators-guide.md
if grep -q "lintar-server" "$work/game.files"; then fail "the game package holds server files"; fi
if grep -q "share/lintarparuvel/" "$work/server.files"; then fail "the server package holds the game's data"; fi

for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 libcurl fonts-dejavu-core; do
    grep -q "$lib" "$work/game.depends" || fail "the game package does not depend on $lib: $(cat "$work/game.depends")"
done
for lib in libsqlite3-0 libpq5 libssl3 adduser; do
    grep -q "$lib" "$work/server.depends" || fail "the server package does not depend on $lib: $(cat "$work/server.depends")"
done
if grep -q "libsdl2" "$work/server.depends"; then fail "the server package needs SDL: $(cat "$work/server.depends")"; fi
for script in postinst prerm postrm; do
    dpkg-deb -I "$server" "$script" >/dev/null 2>&1 || fail "the server package has no $script"
done
dpkg-deb -x "$game" "$work/root" && dpkg-deb -x "$server" "$work/root"
for path in "$(cd "$source" && pwd -P)" "$(cd "$build" && pwd -P)"; do
    if grep -rlF "$path" "$work/root" >"$work/named"; then
        fail "packaged files name $path: $(tr '\n' ' ' <"$work/named")"
    fi
done
echo "debian packages: ok ($(basename "$game"), $(basename "$server"))"
