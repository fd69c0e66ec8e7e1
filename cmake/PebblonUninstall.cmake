# PebblonUninstall.cmake -- removes what `cmake --install` put under its
# prefix, and nothing else. Two steps, one file, since they share the record:
#
# - At the start of every install (PEBBLON_INSTALL_STEP=record, run by an
#   install rule; see PebblonInstall.cmake), it writes install_record.cmake
#   into the build folder: the prefix, DESTDIR, the folders the install
#   fills, and which of them (and their parents) do not exist yet. install_manifest.txt lists the files
#   only, and an empty /usr/local/bin that was there before must stay.
# - The `uninstall` target runs it as a script: the files of
#   install_manifest.txt are removed, then each folder the install created
#   once it is empty. A folder that now holds anything else stays.
#
# It refuses, removing nothing, when the manifest was written for a staged
# install (DESTDIR, which cpack's staging uses too) or lists a file outside
# the folders the recorded install fills.

# A path without "//", "/./" or a trailing slash, as the manifest spells it.
function(pebblon_clean_path var path)
  cmake_path(SET path NORMALIZE "${path}")
  string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
  set(${var} "${path}" PARENT_SCOPE)
endfunction()

if(PEBBLON_INSTALL_STEP STREQUAL "record")
  # Run inside cmake_install.cmake: CMAKE_INSTALL_PREFIX is this install's.
  # A relative prefix (`cmake --install . --prefix out`) is taken from where
  # the install runs, as the install's own file copies take it.
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  pebblon_clean_path(prefix "${prefix}")
  set(destdir "$ENV{DESTDIR}")
  set(filled)
  set(created)
  foreach(dir IN LISTS PEBBLON_INSTALL_DIRS)
    if(NOT IS_ABSOLUTE "${dir}")
      set(dir "${prefix}/${dir}")
    endif()
    pebblon_clean_path(dir "${dir}")
    list(APPEND filled "${dir}")
    get_filename_component(dir "${destdir}${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    pebblon_clean_path(dir "${dir}")
    # Up from the folder to the first one that exists: the install makes those.
    while(NOT EXISTS "${dir}" AND NOT IS_SYMLINK "${dir}")
      list(APPEND created "${dir}")
      cmake_path(GET dir PARENT_PATH parent)
      if(parent STREQUAL dir)
        break()
      endif()
      set(dir "${parent}")
    endwhile()
  endforeach()
  # Installing again over the same prefix finds the folders in place: keep
  # the first install's list, or the uninstall would leave them behind.
  if(EXISTS "${PEBBLON_INSTALL_RECORD}")
    include("${PEBBLON_INSTALL_RECORD}")
    if(PEBBLON_INSTALLED_PREFIX STREQUAL prefix AND PEBBLON_INSTALLED_DESTDIR STREQUAL destdir)
      list(APPEND created ${PEBBLON_CREATED_DIRS})
    endif()
  endif()
  list(REMOVE_DUPLICATES created)
  file(WRITE "${PEBBLON_INSTALL_RECORD}"
    "# Written by the install; read by the uninstall target.\n"
    "set(PEBBLON_INSTALLED_PREFIX [==[${prefix}]==])\n"
    "set(PEBBLON_INSTALLED_DESTDIR [==[${destdir}]==])\n"
    "set(PEBBLON_INSTALLED_DIRS [==[${filled}]==])\n"
    "set(PEBBLON_CREATED_DIRS [==[${created}]==])\n")
  return()
endif()

# --- the uninstall (cmake -DPEBBLON_BUILD_DIR=<build> -P this file) ---------
cmake_minimum_required(VERSION 3.25)
if(NOT PEBBLON_BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DPEBBLON_BUILD_DIR=<build folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
set(manifest "${PEBBLON_BUILD_DIR}/install_manifest.txt")
set(record "${PEBBLON_BUILD_DIR}/install_record.cmake")
if(NOT EXISTS "${manifest}" OR NOT EXISTS "${record}")
  message(FATAL_ERROR "Nothing to uninstall: ${PEBBLON_BUILD_DIR} holds no install_manifest.txt "
    "and install_record.cmake (nothing was installed from this build folder, "
    "or it was uninstalled already).")
endif()
include("${record}")

# The manifest names files without DESTDIR: removing them would hit the
# system's own copies (after cpack, /usr/games/pebblon of the package).
if(NOT PEBBLON_INSTALLED_DESTDIR STREQUAL "")
  message(FATAL_ERROR "Not uninstalling: the last install from this build folder was "
    "staged under DESTDIR=${PEBBLON_INSTALLED_DESTDIR} (cpack stages so too), and "
    "install_manifest.txt names its files as if in ${PEBBLON_INSTALLED_PREFIX}. "
    "Nothing was removed. To remove an install from this folder, install it to "
    "its prefix again, then uninstall.")
endif()

# Every file must lie in a folder this install fills: a manifest left by an
# earlier install elsewhere (this one failed before writing its own) is not
# this install's.
file(STRINGS "${manifest}" files)
foreach(file IN LISTS files)
  pebblon_clean_path(clean "${file}")
  set(inside FALSE)
  foreach(dir IN LISTS PEBBLON_INSTALLED_DIRS)
    cmake_path(IS_PREFIX dir "${clean}" in_dir)
    if(in_dir AND NOT clean STREQUAL dir)
      set(inside TRUE)
      break()
    endif()
  endforeach()
  if(NOT inside)
    message(FATAL_ERROR "Not uninstalling: install_manifest.txt lists ${file}, outside "
      "the folders the last install (to ${PEBBLON_INSTALLED_PREFIX}) fills: the "
      "manifest is not that install's own. Nothing was removed.")
  endif()
endforeach()

set(failed)
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    if(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
      message(WARNING "Left alone: ${file} is now a folder")
      continue()
    endif()
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      list(APPEND failed "${file}")
    endif()
  else()
    message(STATUS "Already gone: ${file}")
  endif()
endforeach()

# Children before their parents: a folder sorts before every path below it.
set(dirs ${PEBBLON_CREATED_DIRS})
list(SORT dirs ORDER DESCENDING)
foreach(dir IN LISTS dirs)
  if(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}")
    # rmdir removes a folder only when it is empty: anything put there since stays.
    execute_process(COMMAND rmdir -- "${dir}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      message(STATUS "Removing folder: ${dir}")
    else()
      message(STATUS "Keeping folder: ${dir} (not empty)")
    endif()
  endif()
endforeach()

if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "Could not remove (permissions? try with sudo):\n  ${failed}")
endif()
# The record describes an install that is gone now.
file(REMOVE "${manifest}" "${record}")
message(STATUS "Uninstalled from ${PEBBLON_INSTALLED_PREFIX}")
