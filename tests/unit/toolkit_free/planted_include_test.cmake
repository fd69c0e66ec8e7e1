# planted_include_test.cmake -- the include check on a copy of the rooms with
# one file planted: it refuses each way a toolkit or system header can come
# in, naming the file and line, and passes the clean copy and standard or
# neighbouring headers.
#
#   cmake -DPEBBLON_CHECK=<PebblonIncludeCheck.cmake> -DPEBBLON_SOURCE_DIR=<folder>
#         -DPEBBLON_ROOMS=<room>,<room> -DWORK=<scratch folder> -DCASE=<name>
#         -P planted_include_test.cmake
cmake_minimum_required(VERSION 3.25)

# CASE -> the file planted, its text, and what the check must say (empty: it
# must pass). Lines are counted from 1; a backslash-continued line still counts.
set(bs "\\")
if(CASE STREQUAL "clean")
  set(plant engine/planted.cpp)
  set(text "#include <vector>\n#  include <cstdint>\n#include <stdint.h>\n#include \"world.h\"\n#include \"high_score_table.h\"\n#include \"listed.h\"\n")
  set(expect "")
elseif(CASE STREQUAL "qt")
  set(plant core/highscores/planted.h)
  set(text "#pragma once\n#include <QString>\n")
  set(expect "core/highscores/planted.h:2: <QString> is not a C++ standard library header")
elseif(CASE STREQUAL "posix")
  set(plant engine/planted.cpp)
  set(text "#define TWICE(x) ${bs}\n  ((x) + (x))\n\n#include <unistd.h>\n")
  set(expect "engine/planted.cpp:4: <unistd.h> is not a C++ standard library header")
elseif(CASE STREQUAL "sdl")
  set(plant audio/planted.cpp)
  set(text "#include <SDL.h>  // the output stream\n")
  set(expect "audio/planted.cpp:1: <SDL.h> is not a C++ standard library header")
elseif(CASE STREQUAL "sdl_quoted")
  set(plant audio/planted.h)
  set(text "#include \"SDL.h\"\n")
  set(expect "audio/planted.h:1: \"SDL.h\" is not a header of the rooms checked")
elseif(CASE STREQUAL "win32_one_platform")
  set(plant engine/planted.h)
  set(text "#ifdef _WIN32\n#  include <windows.h>\n#endif\n")
  set(expect "engine/planted.h:2: <windows.h> is not a C++ standard library header")
elseif(CASE STREQUAL "front_end_header")
  # The file exists, but outside the rooms: what it includes is not checked.
  set(plant engine/planted.cpp)
  set(text "#include \"../frontends/linux/platform/registry.h\"\n")
  set(expect "engine/planted.cpp:1: \"../frontends/linux/platform/registry.h\" is not a header of the rooms checked")
elseif(CASE STREQUAL "unlisted_neighbour")
  # A header listed on its own opens its folder to no other file.
  set(plant engine/planted.cpp)
  set(text "#include \"listed.h\"\n#include \"unlisted.h\"\n")
  set(expect "engine/planted.cpp:2: \"unlisted.h\" is not a header of the rooms checked")
elseif(CASE STREQUAL "macro")
  set(plant core/highscores/planted.cpp)
  set(text "#include PLATFORM_HEADER\n")
  set(expect "core/highscores/planted.cpp:1: cannot tell what '#include PLATFORM_HEADER' includes")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

string(REPLACE "," ";" rooms "${PEBBLON_ROOMS}")
set(planted_in_a_room FALSE)
foreach(room IN LISTS rooms)
  cmake_path(IS_PREFIX room "${plant}" inside)
  if(inside AND NOT room STREQUAL plant)
    set(planted_in_a_room TRUE)
  endif()
endforeach()
if(NOT planted_in_a_room)
  message(FATAL_ERROR "the case plants ${plant}, outside the rooms checked (${PEBBLON_ROOMS})")
endif()

# A fresh copy of the rooms, and a front end's header beside them.
file(REMOVE_RECURSE "${WORK}")
foreach(room IN LISTS rooms)
  cmake_path(GET room PARENT_PATH parent)
  file(COPY "${PEBBLON_SOURCE_DIR}/${room}" DESTINATION "${WORK}/${parent}")
endforeach()
file(WRITE "${WORK}/frontends/linux/platform/registry.h" "#include <QSettings>\n")
# And a folder of which one clean header is listed, its neighbour not.
file(WRITE "${WORK}/half_clean/listed.h" "#include <string>\n")
file(WRITE "${WORK}/half_clean/unlisted.h" "#include <string>\n")
set(checked_rooms "${PEBBLON_ROOMS},half_clean/listed.h")
if(EXISTS "${WORK}/${plant}")
  message(FATAL_ERROR "${plant} exists in the rooms: the case would overwrite it")
endif()
file(WRITE "${WORK}/${plant}" "${text}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DPEBBLON_SOURCE_DIR=${WORK} -DPEBBLON_ROOMS=${checked_rooms} -P "${PEBBLON_CHECK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(said "${out}${err}")
message("${said}")

if(expect STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused a clean file (exit ${rc})")
  endif()
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed ${plant}, which it must refuse")
endif()
string(FIND "${said}" "${expect}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the check did not say: ${expect}")
endif()
# The copy was clean: the planted line is the one finding.
string(FIND "${said}" "include check: 1 include(s)" one)
if(one EQUAL -1)
  message(FATAL_ERROR "the check found more than the planted line")
endif()
