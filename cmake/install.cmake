# Installing and packaging: `cmake --install BUILD --prefix DIR` lays out the desktop application,
# `cpack -G DEB` (scripts/package) wraps the same layout into a Debian package.
#
#   bin/jelajah-tubuh
#   share/jelajah-tubuh/assets/...            found by the program as ../share/jelajah-tubuh/assets
#   share/applications/jelajah-tubuh.desktop
#   share/icons/hicolor/<N>x<N>/apps/jelajah-tubuh.png, share/icons/hicolor/scalable/apps/jelajah-tubuh.svg
#
# The paths are fixed rather than taken from GNUInstallDirs because the program finds its assets by
# the relation between bin/ and share/.

# What the program needs to know about its own build: its version, and where the build's own
# binary finds the source tree's assets (an installed copy never uses them: see app/assets.h).
target_compile_definitions(jelajah-tubuh PRIVATE
  JT_VERSION="${PROJECT_VERSION}"
  JT_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  JT_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")

set(JT_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS jelajah-tubuh RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/jelajah-tubuh/assets)
install(FILES ${CMAKE_SOURCE_DIR}/dist/jelajah-tubuh.desktop DESTINATION share/applications)
foreach(size ${JT_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME jelajah-tubuh.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/jelajah-tubuh.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME jelajah-tubuh)
set(CPACK_PACKAGE_VENDOR "Jelajah Tubuh")
set(CPACK_PACKAGE_CONTACT "Jelajah Tubuh developers <jelajah-tubuh@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive science lesson on the human body for primary pupils (Indonesian)")
set(CPACK_PACKAGE_DESCRIPTION
  "Jelajah Tubuh (explore the body) teaches the sense organs and blood circulation to primary-school pupils, in Indonesian, with narration, turnable models and quizzes. Made for touch screens; works with a mouse.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Runtime dependencies come from the shared libraries the binary links (dpkg-shlibdeps), SDL_mixer and
# libmpg123 included.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_GENERATOR DEB)
include(CPack)

# Builds the package into a folder of its own and checks what it holds and what it depends on.
add_test(NAME package.DebHoldsTheInstalledLayout
         COMMAND ${CMAKE_SOURCE_DIR}/tests/app/check-package ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
