# PebblonInstall.cmake -- what `cmake --install` puts under the prefix: the
# programs, the help, the desktop entry, icons, AppStream data, manual pages
# and the package's copyright and changelog; and the `uninstall` target that
# takes them away again. Included at the end of the top CMakeLists.txt,
# after every area has declared its targets.
#
# The rules run in the order written here. The programs come last, so that a
# prefix that turns out not to be writable half-way leaves no game behind
# that would then run without its help or desktop files.
if(NOT TARGET pebblon)
  return()
endif()

include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(PEBBLON_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(PEBBLON_APP_ID com.quillfen.pebblon)
# Not CMAKE_INSTALL_DOCDIR: that one is named after the project, "Pebblon",
# and Debian wants the package's name.
set(PEBBLON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pebblon)

# The manual pages name the release: @PROJECT_VERSION@ in them is replaced.
foreach(page pebblon.6 clearscores.6)
  configure_file(${PEBBLON_DIST_DIR}/${page} ${CMAKE_BINARY_DIR}/dist/${page} @ONLY)
endforeach()

# Manual pages and the changelog are installed compressed, as Debian expects:
# gzip -9 without a name or time stamp, so the same input gives the same bytes.
set(pebblon_gzipped)
foreach(source
    ${CMAKE_BINARY_DIR}/dist/pebblon.6
    ${CMAKE_BINARY_DIR}/dist/clearscores.6
    ${PEBBLON_DIST_DIR}/changelog)
  get_filename_component(name ${source} NAME)
  set(gz ${CMAKE_BINARY_DIR}/dist/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${gz}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND pebblon_gzipped ${gz})
endforeach()
add_custom_target(pebblon_dist_files ALL DEPENDS ${pebblon_gzipped})
# A build of the game alone (./run) is then enough to install it.
add_dependencies(pebblon pebblon_dist_files)

# The folders the rules below fill.
set(pebblon_help_dir ${CMAKE_INSTALL_DATADIR}/pebblon)
set(pebblon_menu_dir ${CMAKE_INSTALL_DATADIR}/applications)
set(pebblon_metainfo_dir ${CMAKE_INSTALL_DATADIR}/metainfo)
set(pebblon_man_dir ${CMAKE_INSTALL_MANDIR}/man6)
file(GLOB pebblon_icon_sizes RELATIVE ${PROJECT_SOURCE_DIR}/assets/icons/hicolor
  ${PROJECT_SOURCE_DIR}/assets/icons/hicolor/*)
set(pebblon_icon_dirs)
foreach(size IN LISTS pebblon_icon_sizes)
  list(APPEND pebblon_icon_dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# First rule: note which of those folders the install is about to create,
# for the uninstall target below.
set(pebblon_uninstall_script ${CMAKE_CURRENT_LIST_DIR}/PebblonUninstall.cmake)
install(CODE "
  set(PEBBLON_INSTALL_STEP record)
  set(PEBBLON_INSTALL_RECORD [==[${CMAKE_BINARY_DIR}/install_record.cmake]==])
  set(PEBBLON_INSTALL_DIRS [==[${CMAKE_INSTALL_BINDIR};${pebblon_help_dir};${pebblon_menu_dir};${pebblon_metainfo_dir};${pebblon_icon_dirs};${pebblon_man_dir};${PEBBLON_DOC_DIR}]==])
  include([==[${pebblon_uninstall_script}]==])
")

install(FILES ${PROJECT_SOURCE_DIR}/assets/pebblon.hlp DESTINATION ${pebblon_help_dir})
install(FILES ${PEBBLON_DIST_DIR}/${PEBBLON_APP_ID}.desktop DESTINATION ${pebblon_menu_dir})
install(FILES ${PEBBLON_DIST_DIR}/${PEBBLON_APP_ID}.metainfo.xml DESTINATION ${pebblon_metainfo_dir})
foreach(size dir IN ZIP_LISTS pebblon_icon_sizes pebblon_icon_dirs)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/hicolor/${size}/apps/pebblon.png DESTINATION ${dir})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/pebblon.6.gz DESTINATION ${pebblon_man_dir})
install(FILES ${PEBBLON_DIST_DIR}/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
  DESTINATION ${PEBBLON_DOC_DIR})

# The companion tool is added when its folder exists.
if(TARGET clearscores)
  install(FILES ${CMAKE_BINARY_DIR}/dist/clearscores.6.gz DESTINATION ${pebblon_man_dir})
  install(TARGETS clearscores RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS pebblon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# `cmake --build <build> --target uninstall` removes the last install from
# this build folder (install_manifest.txt); see PebblonUninstall.cmake.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPEBBLON_BUILD_DIR=${CMAKE_BINARY_DIR} -P ${pebblon_uninstall_script}
  VERBATIM)
