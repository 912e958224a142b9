# Install rules and the Debian package, laid out by Debian's policy for games: the program in
# games/, its data in share/games/quorlinswar (found there by FilePath::getDataFilesDir), the menu
# entry, icons, AppStream metainfo, manual page and copyright file where the desktop looks.
#
#   cmake --install build --prefix /usr/local      # by hand
#   bash scripts/package.sh                         # the .deb (CPack's DEB generator)

set(QW_INSTALL_GAMESDIR games CACHE STRING "Folder of the installed program, below the prefix")
set(QW_INSTALL_GAMEDATADIR share/games/quorlinswar CACHE STRING
  "Folder of the installed data, below the prefix")
set(QW_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quorlinswar)

# The build tree keeps QuorlinsWar (the README's commands use it); installed, the program takes
# the package's name. A target cannot be renamed on install, so the renamed copy is stripped
# here when an install asks for stripping (cmake --install --strip, CPack).
install(PROGRAMS $<TARGET_FILE:QuorlinsWar> DESTINATION ${QW_INSTALL_GAMESDIR} RENAME quorlinswar)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
      --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QW_INSTALL_GAMESDIR}/quorlinswar\"
      RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR \"Could not strip quorlinswar\")
    endif()
  endif()")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${QW_INSTALL_GAMEDATADIR})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorlinswar.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/net.hollowmere.quorlinswar.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian wants the manual page and the changelog compressed, without a time stamp in the gzip
# header, so that two builds give the same bytes.
set(qw_packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${qw_packaging_out})
set(qw_compressed)
foreach(pair "quorlinswar.6;quorlinswar.6.gz" "changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${qw_packaging_out}/${target}
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${source} > ${qw_packaging_out}/${target}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${source} VERBATIM)
  list(APPEND qw_compressed ${qw_packaging_out}/${target})
endforeach()
add_custom_target(quorlin_packaging_files ALL DEPENDS ${qw_compressed})
install(FILES ${qw_packaging_out}/quorlinswar.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${qw_packaging_out}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${QW_INSTALL_DOCDIR})
# Lintian takes the data folder's text files (dialogue, item definitions, cues) for documentation.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorlinswar)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlinswar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Hollowmere <games@hollowmere.net>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hollowmere.net/quorlinswar")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "action-adventure of a drugged patient and a future coming apart")
# CPack indents the lines and marks the empty one as Debian's control format wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorlin is a patient in a locked ward, kept drugged by a doctor
and two nurses. Between doses Quorlin lives in a future that is coming
apart. One song drives the story: where it turns, the world turns with it.

A single-player 2-D game, played with the keyboard or a joystick.")
# The libraries the program links, as dpkg-shlibdeps finds them; the fonts are opened by name
# through fontconfig, which no library dependency brings in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
