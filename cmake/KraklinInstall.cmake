# Installing: the programs where games go (<prefix>/games), their images and sounds under
# <prefix>/share/games/kraklin/assets. Each program finds its assets through its own folder
# (/proc/self/exe, which names the real file even when started through a link): beside itself in
# the build folder, else by the relative path from the programs' folder to the data folder, so
# the tree works under any prefix and moved as a whole. bin/ gets relative links to the programs.
# Desktop entries, hicolor icons, AppStream metainfo and manual pages go where the freedesktop and
# Debian rules look for them. Every destination is relative to the prefix.
include(GNUInstallDirs)

set(KRAKLIN_INSTALL_GAMES_DIR "games" CACHE STRING "Folder, under the prefix, of the programs")
set(KRAKLIN_INSTALL_ASSETS_PARENT "${CMAKE_INSTALL_DATADIR}/games/kraklin"
    CACHE STRING "Folder, under the prefix, that holds the assets folder")
foreach(dir KRAKLIN_INSTALL_GAMES_DIR KRAKLIN_INSTALL_ASSETS_PARENT CMAKE_INSTALL_BINDIR
            CMAKE_INSTALL_DATADIR CMAKE_INSTALL_MANDIR CMAKE_INSTALL_DOCDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix, not ${${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH kraklin_programs_to_data "/prefix/${KRAKLIN_INSTALL_GAMES_DIR}"
     "/prefix/${KRAKLIN_INSTALL_ASSETS_PARENT}")
target_compile_definitions(reefwar PRIVATE
                           KRAKLIN_INSTALLED_DATA_FOLDER="${kraklin_programs_to_data}")

set(KRAKLIN_PROGRAMS reefwar kraklin-arena)
if(TARGET reefedit)
  list(APPEND KRAKLIN_PROGRAMS reefedit)
endif()
install(TARGETS ${KRAKLIN_PROGRAMS} RUNTIME DESTINATION ${KRAKLIN_INSTALL_GAMES_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/game/assets DESTINATION ${KRAKLIN_INSTALL_ASSETS_PARENT})

# The launchers: relative links in <prefix>/bin to the programs, for a prefix whose games folder is
# not on the usual PATH (~/.local/bin is, ~/.local/games is not). /usr and /usr/local get none:
# their games folders are on Debian's PATH, and a package of games keeps out of /usr/bin.
file(RELATIVE_PATH kraklin_bin_to_programs "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${KRAKLIN_INSTALL_GAMES_DIR}")
foreach(program ${KRAKLIN_PROGRAMS})
  install(CODE "
    if(NOT CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/local)?/?$\")
      set(kraklin_link \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
      message(STATUS \"Installing: \$ENV{DESTDIR}\${kraklin_link}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(REMOVE \"\$ENV{DESTDIR}\${kraklin_link}\")
      file(CREATE_LINK \"${kraklin_bin_to_programs}/${program}\" \"\$ENV{DESTDIR}\${kraklin_link}\"
           SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${kraklin_link}\")
    endif()
  ")
endforeach()

# The desktop entries name the program by its full path, so the menu works whatever the PATH; a
# prefix with characters the Exec key would need quoted falls back to the PATH. Written at
# install time, when the prefix is known (cmake --install --prefix, or CPack's), and listed in
# install_manifest.txt like the rest.
set(kraklin_desktop_files com.dravelon.Kraklin.desktop)
if(TARGET reefedit)
  list(APPEND kraklin_desktop_files com.dravelon.Kraklin.Editor.desktop)
endif()
foreach(desktop_file ${kraklin_desktop_files})
  install(CODE "
    set(KRAKLIN_LAUNCHERS \"\${CMAKE_INSTALL_PREFIX}/${KRAKLIN_INSTALL_GAMES_DIR}/\")
    if(NOT KRAKLIN_LAUNCHERS MATCHES \"^[A-Za-z0-9/._+-]+$\")
      set(KRAKLIN_LAUNCHERS \"\")
    endif()
    file(READ \"${PROJECT_SOURCE_DIR}/desktop/${desktop_file}.in\" kraklin_entry)
    string(CONFIGURE \"\${kraklin_entry}\" kraklin_entry @ONLY)
    set(kraklin_target
        \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${desktop_file}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${kraklin_target}\")
    file(WRITE \"\$ENV{DESTDIR}\${kraklin_target}\" \"\${kraklin_entry}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${kraklin_target}\")
  ")
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/com.dravelon.Kraklin.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The record format (docs/RECORDS.md) beside the README: the manual page of kraklin-arena names it.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/RECORDS.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages and the changelog, compressed as Debian keeps them (gzip -9n: no name and no time
# stamp, so the same text always gives the same bytes); the copyright file beside the changelog.
set(KRAKLIN_MAINTAINER "KRAKLIN Developers <maintainers@kraklin.games>"
    CACHE STRING "Maintainer of the Debian package and of its changelog entries")
set(kraklin_doc ${CMAKE_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/desktop/changelog.in ${kraklin_doc}/changelog @ONLY)
set(kraklin_compressed)
foreach(source ${kraklin_doc}/changelog ${PROJECT_SOURCE_DIR}/desktop/man/reefwar.6
               ${PROJECT_SOURCE_DIR}/desktop/man/reefedit.6
               ${PROJECT_SOURCE_DIR}/desktop/man/kraklin-arena.6)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${kraklin_doc}/${name}.gz
                     COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${kraklin_doc}/${name}.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND kraklin_compressed ${kraklin_doc}/${name}.gz)
endforeach()
add_custom_target(kraklin_docs ALL DEPENDS ${kraklin_compressed})
install(FILES ${kraklin_doc}/reefwar.6.gz ${kraklin_doc}/kraklin-arena.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET reefedit)
  install(FILES ${kraklin_doc}/reefedit.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES ${kraklin_doc}/changelog.gz ${PROJECT_SOURCE_DIR}/desktop/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The table server, its manual page and its systemd unit: a component of their own ("server"),
# left out of the game's package (KraklinPackage.cmake). The unit names the program by its full
# path, written at install time when the prefix is known; it is not enabled by default.
set(KRAKLIN_INSTALL_UNIT_DIR "lib/systemd/system" CACHE STRING
    "Folder, under the prefix, of the systemd units")
install(TARGETS kraklin-server RUNTIME DESTINATION ${KRAKLIN_INSTALL_GAMES_DIR} COMPONENT server)
add_custom_command(OUTPUT ${kraklin_doc}/kraklin-server.6.gz
                   COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip
                           ${PROJECT_SOURCE_DIR}/desktop/man/kraklin-server.6
                           ${kraklin_doc}/kraklin-server.6.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/desktop/man/kraklin-server.6 VERBATIM)
add_custom_target(kraklin_server_docs ALL DEPENDS ${kraklin_doc}/kraklin-server.6.gz)
install(FILES ${kraklin_doc}/kraklin-server.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        COMPONENT server)
install(CODE "
  set(KRAKLIN_SERVER_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${KRAKLIN_INSTALL_GAMES_DIR}/kraklin-server\")
  file(READ \"${PROJECT_SOURCE_DIR}/desktop/kraklin-server.service\" kraklin_unit)
  string(CONFIGURE \"\${kraklin_unit}\" kraklin_unit @ONLY)
  set(kraklin_target \"\${CMAKE_INSTALL_PREFIX}/${KRAKLIN_INSTALL_UNIT_DIR}/kraklin-server.service\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${kraklin_target}\")
  file(WRITE \"\$ENV{DESTDIR}\${kraklin_target}\" \"\${kraklin_unit}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${kraklin_target}\")
" COMPONENT server)
# Its package's changelog and copyright, in the package's own documentation folder.
configure_file(${PROJECT_SOURCE_DIR}/desktop/server-changelog.in ${kraklin_doc}/server/changelog
               @ONLY)
add_custom_command(OUTPUT ${kraklin_doc}/server/changelog.gz
                   COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${kraklin_doc}/server/changelog
                           ${kraklin_doc}/server/changelog.gz
                   DEPENDS ${kraklin_doc}/server/changelog VERBATIM)
add_custom_target(kraklin_server_changelog ALL DEPENDS ${kraklin_doc}/server/changelog.gz)
install(FILES ${kraklin_doc}/server/changelog.gz ${PROJECT_SOURCE_DIR}/desktop/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kraklin-server COMPONENT server)
