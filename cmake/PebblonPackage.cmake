# PebblonPackage.cmake -- the Debian package: `cpack -G DEB` in a release
# build makes pebblon_<version>_<arch>.deb from the install rules.
if(NOT TARGET pebblon)
  return()
endif()

set(PEBBLON_MAINTAINER "Quillfen <pebblon@quillfen.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pebblon)
set(CPACK_PACKAGE_VENDOR Quillfen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: steer a ship through drifting, tumbling rocks")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.quillfen.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PEBBLON_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries (dpkg-shlibdeps); the fonts the texts
# are drawn in are found by name at run time, so they are listed here. DejaVu
# is the menus' and the help's font: with Liberation alone, fontconfig makes
# Liberation Mono the sans-serif default. SDL2 is loaded once the window is
# up (frontends/linux/platform/sdl_library.cpp), not linked: 2.0.16 has every
# function the game calls.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0 (>= 2.0.16), fonts-liberation2, fonts-ocr-a, fonts-comic-neue, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary above is the first line; this is the long text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Pebblon is an arcade game for the desktop. You steer a small ship across a
star field through drifting, tumbling rocks: turn, thrust, fire, and jump
through hyperspace when it gets tight. Big rocks split into medium ones,
medium into small, and small ones vanish; from round 4 on some small pieces
are golden and cannot be destroyed. Every third round ends with a bonus
round. One or two players take turns, with the keyboard or joysticks; the
ten best results stay in a high-score table, which the clearscores tool
empties.")

# Every time stamp in the package is the last commit's (see the script).
set(CPACK_PEBBLON_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PebblonPackageTime.cmake)

# Programs move to /usr/games in the package (see the script).
set(CPACK_PEBBLON_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_PEBBLON_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PebblonDebLayout.cmake)
include(CPack)
