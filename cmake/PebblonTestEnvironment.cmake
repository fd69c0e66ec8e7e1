# PebblonTestEnvironment.cmake -- read by CTest (not by CMake) before any
# test is listed or run; see PebblonSubdirs.cmake.
#
# Listing a GoogleTest program's tests runs it, and a test main that makes
# its QApplication first then needs a display: on a machine without one
# (SSH, CI) `ctest -R name` would abort before running anything. Qt's
# offscreen platform becomes the default, as ./test sets it; a platform the
# caller chose is kept, and the end-to-end tests pick their own X server.
if("$ENV{QT_QPA_PLATFORM}" STREQUAL "")
  set(ENV{QT_QPA_PLATFORM} offscreen)
endif()
