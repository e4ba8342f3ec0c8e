# Installing the game and its Debian package.
#
#   cmake --install build/release --prefix /usr      the game under bin/, its data under share/tumblepaw/
#   cmake --build --preset release --target package  build/release/tumblepaw_<version>_<arch>.deb
#
# The program finds share/tumblepaw beside its own bin/ folder, so an installed game needs no --data-dir.
# Besides the data: a desktop entry and AppStream metainfo named after the application id, the cat's icon
# in the hicolor theme (rasterized from data-src/sprites with rsvg-convert), a manual page, a link in games/,
# and under share/doc/tumblepaw the copyright file, the changelog and the licences of the fonts the data
# folder carries. tests/install/install_test.sh checks all of it and the package.
include(GNUInstallDirs)

set(TUMBLEPAW_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(TUMBLEPAW_ICON_SIZES 48 64 128 256 512)

install(TARGETS tumblepaw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian keeps games in <prefix>/games: a link there to the program (which still finds its data beside
# bin/, as it reads its own path with links resolved).
install(CODE "
  set(games_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
  file(MAKE_DIRECTORY \"\${games_dir}\")
  file(CREATE_LINK ../${CMAKE_INSTALL_BINDIR}/tumblepaw \"\${games_dir}/tumblepaw\" SYMBOLIC)
  message(STATUS \"Installing: \${games_dir}/tumblepaw -> ../${CMAKE_INSTALL_BINDIR}/tumblepaw\")")
# The generator's stamps (.trackgen, .art_stamp.json) are no data of the game.
install(DIRECTORY ${TUMBLEPAW_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tumblepaw
  PATTERN ".*" EXCLUDE)

configure_file(${CMAKE_SOURCE_DIR}/packaging/tumblepaw.desktop.in
  ${TUMBLEPAW_PACKAGING_DIR}/${TUMBLEPAW_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tumblepaw.metainfo.xml.in
  ${TUMBLEPAW_PACKAGING_DIR}/${TUMBLEPAW_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${TUMBLEPAW_PACKAGING_DIR}/copyright COPYONLY)
install(FILES ${TUMBLEPAW_PACKAGING_DIR}/${TUMBLEPAW_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TUMBLEPAW_PACKAGING_DIR}/${TUMBLEPAW_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon, from the cat's head, ears and happy face.
find_program(RSVG_CONVERT rsvg-convert)
find_package(Python3 COMPONENTS Interpreter)
if(RSVG_CONVERT AND Python3_Interpreter_FOUND)
  set(icon_outputs ${TUMBLEPAW_PACKAGING_DIR}/icons/scalable/tumblepaw.svg)
  foreach(size ${TUMBLEPAW_ICON_SIZES})
    list(APPEND icon_outputs ${TUMBLEPAW_PACKAGING_DIR}/icons/${size}x${size}/tumblepaw.png)
  endforeach()
  string(REPLACE ";" "," icon_sizes "${TUMBLEPAW_ICON_SIZES}")
  file(GLOB cat_art CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data-src/sprites/cat/*.svg)
  add_custom_command(OUTPUT ${icon_outputs}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/icon/build_icon.py
            --out ${TUMBLEPAW_PACKAGING_DIR}/icons --sizes ${icon_sizes}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/icon/build_icon.py ${cat_art}
    COMMENT "Rasterizing the application icon")
  add_custom_target(tumblepaw_icons ALL DEPENDS ${icon_outputs})
  install(FILES ${TUMBLEPAW_PACKAGING_DIR}/icons/scalable/tumblepaw.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${TUMBLEPAW_ICON_SIZES})
    install(FILES ${TUMBLEPAW_PACKAGING_DIR}/icons/${size}x${size}/tumblepaw.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert or Python 3 missing: the install has no icon")
endif()

# Documents: the copyright, the changelog and the manual page (compressed as Debian's policy asks) and
# the fonts' licences.
set(TUMBLEPAW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tumblepaw)
install(FILES ${TUMBLEPAW_PACKAGING_DIR}/copyright DESTINATION ${TUMBLEPAW_DOC_DIR})
find_program(GZIP gzip)
if(GZIP)
  add_custom_command(OUTPUT ${TUMBLEPAW_PACKAGING_DIR}/changelog.Debian.gz
    COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian > ${TUMBLEPAW_PACKAGING_DIR}/changelog.Debian.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian)
  add_custom_target(tumblepaw_changelog ALL DEPENDS ${TUMBLEPAW_PACKAGING_DIR}/changelog.Debian.gz)
  install(FILES ${TUMBLEPAW_PACKAGING_DIR}/changelog.Debian.gz DESTINATION ${TUMBLEPAW_DOC_DIR})
  add_custom_command(OUTPUT ${TUMBLEPAW_PACKAGING_DIR}/tumblepaw.6.gz
    COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/tumblepaw.6 > ${TUMBLEPAW_PACKAGING_DIR}/tumblepaw.6.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/tumblepaw.6)
  add_custom_target(tumblepaw_manual ALL DEPENDS ${TUMBLEPAW_PACKAGING_DIR}/tumblepaw.6.gz)
  install(FILES ${TUMBLEPAW_PACKAGING_DIR}/tumblepaw.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
# The fonts' README is made with the data (by the content target); the packages the fonts come from are
# read from the fonts' source table, so a fresh tree knows them before its data is built.
install(FILES ${TUMBLEPAW_DATA_DIR}/fonts/README.md DESTINATION ${TUMBLEPAW_DOC_DIR}/fonts)
# Each font package's own copyright file, with the licence's full text.
file(READ ${CMAKE_SOURCE_DIR}/data-src/fonts/fonts.json fonts_table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data-src/fonts/fonts.json)
string(JSON font_count LENGTH "${fonts_table}")
set(font_packages "")
if(font_count GREATER 0)
  math(EXPR last "${font_count} - 1")
  foreach(i RANGE ${last})
    string(JSON file MEMBER "${fonts_table}" ${i})
    string(JSON package GET "${fonts_table}" "${file}" package)
    list(APPEND font_packages ${package})
  endforeach()
endif()
list(REMOVE_DUPLICATES font_packages)
foreach(package ${font_packages})
  if(EXISTS /usr/share/doc/${package}/copyright)
    install(FILES /usr/share/doc/${package}/copyright
      DESTINATION ${TUMBLEPAW_DOC_DIR}/fonts RENAME ${package}.copyright)
  else()
    message(WARNING "${package} is not installed: its licence is not in the install (run scripts/setup)")
  endif()
endforeach()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumblepaw)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tumblepaw team")
set(CPACK_PACKAGE_CONTACT "The Tumblepaw team <team@tumblepaw.games>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-lane rhythm game with a jumping cat")
# Debian shows the description as it is written: lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "A cat stands at the bottom of the screen while platforms fall in two
lanes in time with the music; press a platform's lane as it crosses the line.
Two worlds of eight tracks, three difficulties each, stars and best
accuracies kept, texts in five languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tumblepaw.games/")
# Dependencies by the names of Debian's library packages, read from the binary's linked libraries; the
# fallback faces for glyphs a game font lacks are files the program opens by path, and aubio a library
# it opens by name when it charts a song, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback, libaubio5")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
