# PebblonIncludeCheck.cmake -- holds the toolkit-free rooms to their promise:
# their sources include the C++ standard library's headers and each other's,
# nothing else (no Qt, SDL, POSIX or Win32 header, nor a front end's header
# that would bring one in). Run as a script, by the include tests and by hand:
#
#   cmake -DPEBBLON_SOURCE_DIR=<source folder> -DPEBBLON_ROOMS=engine,core/store \
#         -P cmake/PebblonIncludeCheck.cmake
#
# PEBBLON_ROOMS: folders (or single files) below the source folder, separated
# by commas; the tests take them from tests/unit/toolkit_free/CMakeLists.txt.
# Every C/C++ source and header below each folder is read. Each #include line
# counts, whatever #if or #ifdef it stands under: a header kept for one
# platform only breaks the others' builds just the same.
#   <name>  must be a C++ standard library header (the list below);
#   "name"  must be a file checked here: found beside the including file or
#           in a folder of the rooms (each is an include path: core/ holds
#           a room a folder), and lying inside a room (or being a file
#           listed) once "..", links and all are resolved.
# Anything else (#include_next, a macro) cannot be judged and is refused.
# Every finding is listed, one a line, path:line: what; then the script fails.
cmake_minimum_required(VERSION 3.25)

if(NOT PEBBLON_SOURCE_DIR OR NOT PEBBLON_ROOMS)
  message(FATAL_ERROR "usage: cmake -DPEBBLON_SOURCE_DIR=<folder> -DPEBBLON_ROOMS=<room>,<room> "
    "-P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# The C++20 standard library: its own headers, the C library's under their
# <cname> names, and the C headers the standard keeps (<stdint.h>, ...).
set(standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare
  complex concepts condition_variable coroutine deque exception execution
  filesystem format forward_list fstream functional future initializer_list
  iomanip ios iosfwd iostream istream iterator latch limits list locale map
  memory memory_resource mutex new numbers numeric optional ostream queue random
  ranges ratio regex scoped_allocator semaphore set shared_mutex source_location
  span sstream stack stdexcept stop_token streambuf string string_view strstream
  syncstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp
  csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
  cwctype
  assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h
  locale.h math.h setjmp.h signal.h stdalign.h stdarg.h stdbool.h stddef.h
  stdint.h stdio.h stdlib.h string.h tgmath.h time.h uchar.h wchar.h wctype.h)

get_filename_component(source_dir "${PEBBLON_SOURCE_DIR}" REALPATH)
string(REPLACE "," ";" rooms "${PEBBLON_ROOMS}")

# A room that is not there, or holds no source, would pass unchecked: a typo
# in the list must not pass for a clean room. A single file may stand in the
# list too, for a header that is clean before the rest of its folder is.
set(room_dirs)     # folders whose every file is checked
set(single_files)  # files checked on their own
set(search_dirs)   # where "name" is looked for: every folder holding them
set(files)
foreach(room IN LISTS rooms)
  set(path "${source_dir}/${room}")
  if(IS_DIRECTORY "${path}")
    get_filename_component(dir "${path}" REALPATH)
    list(APPEND room_dirs "${dir}")
    file(GLOB_RECURSE room_files LIST_DIRECTORIES false
      "${dir}/*.h" "${dir}/*.hh" "${dir}/*.hpp" "${dir}/*.hxx" "${dir}/*.inl" "${dir}/*.ipp"
      "${dir}/*.c" "${dir}/*.cc" "${dir}/*.cpp" "${dir}/*.cxx")
    if(NOT room_files)
      message(FATAL_ERROR "include check: ${room} holds no C or C++ source")
    endif()
    list(APPEND files ${room_files})
    # Each folder of a room is an include path (core/ holds a room a folder).
    foreach(room_file IN LISTS room_files)
      get_filename_component(room_file_dir "${room_file}" DIRECTORY)
      list(APPEND search_dirs "${room_file_dir}")
    endforeach()
  elseif(EXISTS "${path}")
    get_filename_component(real "${path}" REALPATH)
    get_filename_component(dir "${real}" DIRECTORY)
    list(APPEND single_files "${real}")
    list(APPEND search_dirs "${dir}")
    list(APPEND files "${real}")
  else()
    message(FATAL_ERROR "include check: no folder or file ${room} in ${source_dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES files)
list(REMOVE_DUPLICATES search_dirs)
list(SORT files)

# True when path (made real) is one of the files checked.
function(pebblon_in_rooms var path)
  get_filename_component(real "${path}" REALPATH)
  if(real IN_LIST single_files)
    set(${var} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(dir IN LISTS room_dirs)
    cmake_path(IS_PREFIX dir "${real}" NORMALIZE inside)
    if(inside)
      set(${var} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

set(findings)
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown "${source_dir}" "${file}")
  get_filename_component(file_dir "${file}" DIRECTORY)
  # One list element a line, counted from 1. Backslashes (line continuations),
  # semicolons and brackets would join or split CMake list elements: they are
  # put aside first, and no header name holds them.
  file(READ "${file}" text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(name "${CMAKE_MATCH_1}")
      if(NOT name IN_LIST standard_headers)
        list(APPEND findings "${shown}:${number}: <${name}> is not a C++ standard library header")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(name "${CMAKE_MATCH_1}")
      set(found FALSE)
      foreach(base IN ITEMS "${file_dir}" ${search_dirs})
        if(NOT name STREQUAL "" AND EXISTS "${base}/${name}" AND NOT IS_DIRECTORY "${base}/${name}")
          pebblon_in_rooms(found "${base}/${name}")
          if(found)
            break()
          endif()
        endif()
      endforeach()
      if(NOT found)
        list(APPEND findings "${shown}:${number}: \"${name}\" is not a header of the rooms checked")
      endif()
    else()
      string(STRIP "${line}" line)
      list(APPEND findings "${shown}:${number}: cannot tell what '${line}' includes")
    endif()
  endforeach()
endforeach()

list(LENGTH files file_count)
list(JOIN rooms ", " room_names)
if(findings)
  list(LENGTH findings count)
  list(JOIN findings "\n" listed)
  message("${listed}")
  message(FATAL_ERROR "include check: ${count} include(s) outside the C++ standard library "
    "and the rooms' own headers, in ${room_names}")
endif()
message(STATUS "include check: ${file_count} files in ${room_names} include only the "
  "C++ standard library and the rooms' own headers")
