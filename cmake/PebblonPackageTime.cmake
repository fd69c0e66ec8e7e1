# PebblonPackageTime.cmake -- read by cpack itself as it starts
# (CPACK_PROJECT_CONFIG_FILE), not by CMake.
#
# CPack stamps every file of the package, and the archives around them,
# with SOURCE_DATE_EPOCH when it is set: set it to the time of the last
# commit, so that building one commit twice gives the same package, byte
# for byte. A source tree without git history falls back to the changelog's
# latest entry; a SOURCE_DATE_EPOCH given by the caller is kept.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  return()
endif()
execute_process(COMMAND git -C "${CPACK_PEBBLON_SOURCE_DIR}" log -1 --format=%ct
  OUTPUT_VARIABLE pebblon_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE pebblon_rc ERROR_QUIET)
if(NOT pebblon_rc EQUAL 0 OR NOT pebblon_epoch MATCHES "^[0-9]+$")
  execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_PEBBLON_SOURCE_DIR}/dist/changelog" -STimestamp
    OUTPUT_VARIABLE pebblon_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE pebblon_rc ERROR_QUIET)
endif()
if(pebblon_rc EQUAL 0 AND pebblon_epoch MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} "${pebblon_epoch}")
else()
  message(WARNING "No commit or changelog time found in ${CPACK_PEBBLON_SOURCE_DIR}: "
    "the package carries today's times (set SOURCE_DATE_EPOCH to fix them).")
endif()
