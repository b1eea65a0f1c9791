# The Debian package: `cpack -G DEB` in the build folder. The programs go under /usr like any
# system-wide install; the libraries they link come from dpkg-shlibdeps, the fonts they open by
# name are listed here.
set(CPACK_PACKAGE_NAME kraklin)
set(CPACK_PACKAGE_VENDOR DRAVELON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based strategy game with a level editor")
set(CPACK_PACKAGE_DESCRIPTION "Clone or jump glossy creatures across a hexagonal board to capture
the enemy's: a challenge of 50 levels against two computer players, free
games for up to three players at one machine, and a level editor.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KRAKLIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# DejaVu Sans is the canvas text's font file; Liberation Sans is the look of the dialogs. The game
# loads SDL2 and SDL2_ttf when it prepares its display and SDL2_mixer when its sound output opens,
# not through its links, so the library search of SHLIBDEPS does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-liberation2, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
# The game's package carries the game alone: the table server (component "server", its program,
# unit and manual page) is installed by `cmake --install --component server`.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)

# The table server's package of its own (kraklin-server): its program, unit and manual page, and
# no SDL or Qt; `cpack --config CPackServerConfig.cmake`.
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackServerConfig.cmake.in
               ${CMAKE_BINARY_DIR}/CPackServerConfig.cmake @ONLY)
