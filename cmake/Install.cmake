# What `cmake --install` puts where, in two components: "game" (the player's
# package) and "server" (the operator's). Paths follow GNUInstallDirs, so a
# prefix of /usr gives Debian's layout and a temporary prefix a relocatable copy.

set(LP_PACKAGING "${CMAKE_SOURCE_DIR}/packaging")
set(LP_APP_ID "io.github.lintarparuvel.LintarParuvel")

# --- the game
install(TARGETS lintarparuvel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT game)
# The data folder the executable looks for in ../share (engine/AssetsLocation).
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintarparuvel"
  COMPONENT game)
install(FILES "${LP_PACKAGING}/${LP_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
  COMPONENT game)
configure_file("${LP_PACKAGING}/${LP_APP_ID}.metainfo.xml" "${CMAKE_BINARY_DIR}/${LP_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${LP_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
  COMPONENT game)
install(DIRECTORY "${LP_PACKAGING}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons" COMPONENT game)
install(FILES "${LP_PACKAGING}/lintarparuvel.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)

# --- the server
install(TARGETS lintar-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT server)
# The default content folder: what the embedded default serves, as files an operator can change.
set(LP_SERVER_CONTENT_OUT "${CMAKE_BINARY_DIR}/server-content")
file(MAKE_DIRECTORY "${LP_SERVER_CONTENT_OUT}")
file(WRITE "${LP_SERVER_CONTENT_OUT}/latestVersion.txt" "${PROJECT_VERSION}")
install(FILES "${CMAKE_SOURCE_DIR}/server/content/news.txt" "${LP_SERVER_CONTENT_OUT}/latestVersion.txt"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/lintar-server/content" COMPONENT server)
install(FILES "${CMAKE_SOURCE_DIR}/assets/Texts/KomentarID.txt" RENAME dataKomentarFansID.txt
  DESTINATION "${CMAKE_INSTALL_DATADIR}/lintar-server/content" COMPONENT server)
install(FILES "${CMAKE_SOURCE_DIR}/assets/Texts/KomentarEN.txt" RENAME dataKomentarFansEN.txt
  DESTINATION "${CMAKE_INSTALL_DATADIR}/lintar-server/content" COMPONENT server)
# The unit names the installed binary and content folder: it is made when installing, for the
# prefix of that install (cpack's /usr, or `cmake --install --prefix`).
set(LP_UNIT_OUT "${CMAKE_BINARY_DIR}/install-unit/lintar-server.service")
install(CODE "
  set(LP_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(LP_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  configure_file(\"${LP_PACKAGING}/lintar-server.service.in\" \"${LP_UNIT_OUT}\" @ONLY)
" COMPONENT server)
install(FILES "${LP_UNIT_OUT}" DESTINATION "lib/systemd/system" COMPONENT server)
install(FILES "${LP_PACKAGING}/lintar-server.8" DESTINATION "${CMAKE_INSTALL_MANDIR}/man8" COMPONENT server)
install(FILES "${CMAKE_SOURCE_DIR}/docs/operators-guide.md" "${CMAKE_SOURCE_DIR}/docs/server-api.md"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/lintar-server" COMPONENT server)
install(DIRECTORY "${LP_PACKAGING}/examples/" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/lintar-server/examples"
  COMPONENT server)
