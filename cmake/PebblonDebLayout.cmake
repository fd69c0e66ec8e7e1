# PebblonDebLayout.cmake -- run by CPack on the staged files before the
# Debian package is made. Debian keeps games in /usr/games, not /usr/bin;
# the menu entry then names the program by its full path, since /usr/games
# is not on every PATH (root's, a service manager's).
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(bindir "${usr}/${CPACK_PEBBLON_BINDIR}")
set(gamesdir "${usr}/games")
set(dir_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

file(MAKE_DIRECTORY "${gamesdir}")
file(CHMOD "${gamesdir}" PERMISSIONS ${dir_mode})
file(GLOB programs "${bindir}/*")
if(NOT programs)
  message(FATAL_ERROR "no programs staged in ${bindir}")
endif()
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${gamesdir}/${name}")
  # As Debian's own packaging strips: the compiler's version note goes too.
  execute_process(COMMAND "${CPACK_PEBBLON_STRIP}" --remove-section=.comment "${gamesdir}/${name}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CPACK_PEBBLON_STRIP} failed on ${gamesdir}/${name}")
  endif()
endforeach()
file(REMOVE_RECURSE "${bindir}")

file(GLOB entries "${usr}/share/applications/*.desktop")
foreach(entry IN LISTS entries)
  file(READ "${entry}" text)
  string(REGEX REPLACE "\nExec=([^/\n])" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/\\1" text "${text}")
  file(WRITE "${entry}" "${text}")
  file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
