# Two Debian packages from one build: `cpack` in the build folder writes
# lintarparuvel_VERSION_ARCH.deb (the game) and lintar-server_VERSION_ARCH.deb.
# Their library dependencies come from dpkg-shlibdeps, so they match the machine built on.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "lintarparuvel")
set(CPACK_PACKAGE_VENDOR "Lintar Paruvel developers")
set(CPACK_PACKAGE_CONTACT "Lintar Paruvel developers <dev@lintarparuvel.invalid>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lintarparuvel.invalid/")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME "lintarparuvel")
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION "games")
set(CPACK_COMPONENT_GAME_DESCRIPTION "idle clicker game: sing on a city bus for gold
You are a street singer on a city bus. Tap or shake and the performer sings;
the passengers pay in gold when their ride ends. Gold buys upgrades of the
performer, the bus and the route, around a fever mode, a drummer, a shake
lottery, mini-games, missions and daily rewards. In Indonesian and English.")
# The texts are drawn in DejaVu Sans, loaded by path at run time (no library names it).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "lintar-server")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION "net")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "server of the game Lintar Paruvel
lintar-server serves the game's news, version and fan comments, and keeps the
players' accounts, coupons, cloud saves, leaderboard, achievements and
analytics in SQLite or PostgreSQL. It comes with a systemd unit that runs it
as a dedicated user with its database in /var/lib/lintar-server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${LP_PACKAGING}/debian/server/postinst;${LP_PACKAGING}/debian/server/prerm;${LP_PACKAGING}/debian/server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
