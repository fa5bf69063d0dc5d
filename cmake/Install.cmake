# Install rules and the Debian package:
#   cmake --install build --prefix P     a tree that runs from anywhere: P/bin/offroad finds its
#                                        scenes and media in P/share/offroad
#   (cd build && cpack -G DEB)           offroad_<version>_<arch>.deb, its dependencies read from
#                                        the shared libraries the programs link
# The game, its tools, the assets, a desktop entry, hicolor icons (scripts/make_icons.py) and
# AppStream metainfo.
include(GNUInstallDirs)

# Who publishes the game, as the package and the AppStream metainfo name it. The defaults are
# placeholders (example.org is kept for examples) until the studio sets its own.
set(OFFROAD_DEVELOPER "The offroad team" CACHE STRING "Who makes the game (package vendor, metainfo developer)")
set(OFFROAD_CONTACT "team@offroad.example.org" CACHE STRING "The studio's e-mail address (package contact)")
set(OFFROAD_HOMEPAGE "https://offroad.example.org" CACHE STRING "The game's home page (package, metainfo)")
set(OFFROAD_SCREENSHOT_URL "${OFFROAD_HOMEPAGE}/docs" CACHE STRING
  "Where the README's screenshots (docs/*.png) are published, for the AppStream metainfo")
string(TIMESTAMP OFFROAD_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_SOURCE_DIR}/data/com.offroad.drive.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/generated/com.offroad.drive.metainfo.xml @ONLY)

# The programs find the assets at ../share/offroad from their own folder (app/InstalledAssets.cpp).
install(TARGETS offroad leveltool feedtool vehiclesheet RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/offroad)
install(FILES ${CMAKE_SOURCE_DIR}/data/com.offroad.drive.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/generated/com.offroad.drive.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME offroad)
set(CPACK_PACKAGE_VENDOR "${OFFROAD_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${OFFROAD_DEVELOPER} <${OFFROAD_CONTACT}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OFFROAD_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Off-road driving game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION
  "Drive off-road vehicles through checkpoints to the finish against the clock, buy vehicles in the garage and open the levels one by one.")
set(CPACK_STRIP_FILES ON)
include(CPack)
