# The game as the desktop sees it: the desktop entry, the AppStream metadata, the icons and the
# manual page, installed into the usual share/ places; and the Debian package that CPack makes of
# the whole install (`make package`).
set(BOLTSQUAD_APP_ID io.github.boltsquad.Boltsquad)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(metainfo ${packaging}/${BOLTSQUAD_APP_ID}.metainfo.xml)

# The metadata's newest release, listed first, is this version: a new version cannot ship with the
# last one's release notes. Its date dates the manual page.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo})
file(READ ${metainfo} metainfo_text)
string(REGEX MATCH "<release [^>]*>" newest_release "${metainfo_text}")
string(REGEX MATCH "version=\"([^\"]*)\"" _ "${newest_release}")
set(release_version "${CMAKE_MATCH_1}")
string(REGEX MATCH "date=\"([0-9]+-[0-9]+-[0-9]+)\"" _ "${newest_release}")
set(release_date "${CMAKE_MATCH_1}")
if(NOT release_version STREQUAL PROJECT_VERSION OR release_date STREQUAL "")
  message(FATAL_ERROR "${metainfo}: the first <release> is \"${newest_release}\", but this is version "
    "${PROJECT_VERSION}: add a release with its version, its date and its notes")
endif()
target_compile_definitions(boltsquad_applib PRIVATE BOLTSQUAD_RELEASE_DATE="${release_date}")

# The manual page comes from the binary's own option list (`boltsquad --man`), so it lists what
# `--help` lists. Written beside and renamed, so a failed run leaves no half page behind.
set(BOLTSQUAD_MAN_PAGE ${CMAKE_BINARY_DIR}/boltsquad.6)
add_custom_command(OUTPUT ${BOLTSQUAD_MAN_PAGE}
  COMMAND boltsquad --man > ${BOLTSQUAD_MAN_PAGE}.part
  COMMAND ${CMAKE_COMMAND} -E rename ${BOLTSQUAD_MAN_PAGE}.part ${BOLTSQUAD_MAN_PAGE}
  DEPENDS boltsquad
  COMMENT "Writing the manual page boltsquad.6"
  VERBATIM)
add_custom_target(boltsquad_man ALL DEPENDS ${BOLTSQUAD_MAN_PAGE})

install(FILES ${BOLTSQUAD_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/boltsquad.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Every size of the icon that is there, each into its own size's folder of the icon theme.
file(GLOB icons RELATIVE ${packaging}/icons CONFIGURE_DEPENDS
  ${packaging}/icons/hicolor/*/apps/${BOLTSQUAD_APP_ID}.png)
foreach(icon ${icons})
  get_filename_component(folder ${icon} DIRECTORY)
  install(FILES ${packaging}/icons/${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/${folder})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME boltsquad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Boltsquad developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D game: build a squad of fighter robots and battle waves of enemies")
set(CPACK_PACKAGE_DESCRIPTION "Buy fighter robots, drag them across the placement grid and merge equal
ones into stronger fighters; then send the squad into battle against enemy
groups that arrive stage by stage, and steer it to keep its leader alive.
Three levels; money, the level and the squad are kept between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Depends line names the libraries that the binary links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A source package leaves out the build trees and the repository.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/.git/" "/.cache/")
include(CPack)
