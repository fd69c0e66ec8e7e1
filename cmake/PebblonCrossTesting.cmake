# PebblonCrossTesting.cmake -- tests of a cross build (the Windows programs
# made here with MinGW-w64): GoogleTest built from Debian's sources with the
# cross compiler, and every test program run through Wine
# (scripts/wine-run, with a Wine prefix of this build's own).
set(PEBBLON_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
if(NOT EXISTS ${PEBBLON_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources at ${PEBBLON_GTEST_SOURCE}: scripts/install-deps installs them")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${PEBBLON_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(lib gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()

set(PEBBLON_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run ${PEBBLON_WINEPREFIX})

# A test program that shows windows: Wine needs an X server for them, and
# each such program gets a private Xvfb and a copy of the prefix
# (scripts/wine-desktop), so that no two share Wine's desktop.
function(pebblon_add_wine_desktop_test name target)
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-desktop ${PROJECT_SOURCE_DIR}/scripts/wine-run
      ${PEBBLON_WINEPREFIX} $<TARGET_FILE:${target}>)
  # A wait that never ends fails the run instead of holding it.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
