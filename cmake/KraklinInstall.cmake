# Installing: both programs and their assets in one folder of their own, because each program finds
# its assets and the user level file through its own folder (/proc/self/exe, which names the real
# file even when started through a link). bin/ gets relative links to them, so the tree works
# under any prefix and moved as a whole. Desktop entries, hicolor icons and AppStream metainfo go
# where the freedesktop rules look for them. Every destination is relative to the prefix.
include(GNUInstallDirs)

set(KRAKLIN_INSTALL_PROGRAM_DIR "lib/kraklin"
    CACHE STRING "Folder, under the prefix, of the programs and their assets")
foreach(dir KRAKLIN_INSTALL_PROGRAM_DIR CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix, not ${${dir}}")
  endif()
endforeach()

set(KRAKLIN_PROGRAMS reefwar)
if(TARGET reefedit)
  list(APPEND KRAKLIN_PROGRAMS reefedit)
endif()
install(TARGETS ${KRAKLIN_PROGRAMS} RUNTIME DESTINATION ${KRAKLIN_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/game/assets DESTINATION ${KRAKLIN_INSTALL_PROGRAM_DIR})

# The launchers: links made here in the build folder and installed as links.
file(RELATIVE_PATH kraklin_bin_to_programs "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${KRAKLIN_INSTALL_PROGRAM_DIR}")
set(kraklin_links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${kraklin_links})
foreach(program ${KRAKLIN_PROGRAMS})
  file(CREATE_LINK ${kraklin_bin_to_programs}/${program} ${kraklin_links}/${program} SYMBOLIC)
  install(FILES ${kraklin_links}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The desktop entries name the launcher by its full path, so the menu works even when the
# prefix's bin/ is not on the PATH (often so for ~/.local/bin); a prefix with characters the Exec
# key would need quoted falls back to the PATH. Written at install time, when the prefix is known
# (cmake --install --prefix, or CPack's), and listed in install_manifest.txt like the rest.
set(kraklin_desktop_files com.dravelon.Kraklin.desktop)
if(TARGET reefedit)
  list(APPEND kraklin_desktop_files com.dravelon.Kraklin.Editor.desktop)
endif()
foreach(desktop_file ${kraklin_desktop_files})
  install(CODE "
    set(KRAKLIN_LAUNCHERS \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\")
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
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
