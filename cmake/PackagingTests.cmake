# The installed and packaged products, tried as a user would get them. Not in a
# sanitizer build: its binaries are not what anyone installs.
if(NOT LP_SANITIZE)
  add_test(NAME packaging.installed_copy
    COMMAND sh "${CMAKE_SOURCE_DIR}/tests/packaging/installed_copy.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
  add_test(NAME packaging.debian_packages
    COMMAND sh "${CMAKE_SOURCE_DIR}/tests/packaging/debian_packages.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}"
      "${CMAKE_BINARY_DIR}/packaging-tests/deb")
  set_tests_properties(packaging.installed_copy packaging.debian_packages PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software"
    # Both install the whole build: they run one at a time.
    RESOURCE_LOCK packaging)
endif()
