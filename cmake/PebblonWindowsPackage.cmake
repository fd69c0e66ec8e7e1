# PebblonWindowsPackage.cmake -- the Windows build's install rules and its
# two packages. Included at the end of the top CMakeLists.txt in the Windows
# build, after every area has declared its targets.
#
#   cmake --install build/windows --prefix DIR   DIR holds pebblon.exe,
#                                                clearscores.exe, pebblon.html
#   (cd build/windows && cpack)                  pebblon-<version>-win64.zip
#                                                and pebblon-<version>-win64.exe
#
# The ZIP is the same folder to unpack anywhere; the .exe is an NSIS
# installer (makensis 3.08 here) with Start-menu entries for the game and its
# help, an entry in Add/Remove programs and an uninstaller.
if(NOT TARGET pebblon)
  return()
endif()

# One folder, no bin/: the game opens its help beside its own .exe under the
# name pebblon.html (the dialogs' WinHelpFileName), and a player who unpacks
# the ZIP finds the programs at the top. The help comes first and the game
# last, so that an install that fails half-way leaves no game without help.
install(FILES ${PROJECT_SOURCE_DIR}/assets/pebblon.hlp DESTINATION . RENAME pebblon.html)
if(TARGET clearscores)
  install(TARGETS clearscores RUNTIME DESTINATION .)
endif()
install(TARGETS pebblon RUNTIME DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
# Values reach cpack as written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME pebblon)
set(CPACK_PACKAGE_VENDOR Quillfen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pebblon: steer a ship through drifting, tumbling rocks")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.quillfen.example/")
# CPack's own default spelled out, since the tests and the README name it.
set(CPACK_PACKAGE_FILE_NAME pebblon-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
# Every time stamp in the ZIP is the last commit's, as in the Debian package.
set(CPACK_PEBBLON_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PebblonPackageTime.cmake)

# --- the installer ---
# A 64-bit program goes to the 64-bit Program Files, under "Pebblon"; the
# Start-menu folder takes the same name.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pebblon)
# The key of the installer's own bookkeeping: its install folder under
# Software\Quillfen\<key> and the Add/Remove entry. CPack names it after the
# install folder, "Pebblon", and its uninstaller deletes
# Software\Quillfen\<key> of the user it installed for: the very key that
# holds the player's settings and high scores. A name of its own keeps them.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Pebblon Install")
set(CPACK_NSIS_PACKAGE_NAME Pebblon)
set(CPACK_NSIS_DISPLAY_NAME Pebblon)
# Start menu: the game and its help (besides CPack's "Uninstall"). No "Run
# Pebblon" on the last page: started by the elevated installer, the game
# would run as the administrator who approved it, and keep its settings in
# that account's registry.
set(CPACK_PACKAGE_EXECUTABLES pebblon Pebblon)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MENU_LINKS pebblon.html "Pebblon Help")
# Add/Remove programs shows the game's own icon (its .exe's icon resource).
set(CPACK_NSIS_INSTALLED_ICON_NAME pebblon.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${CPACK_PACKAGE_HOMEPAGE_URL})
# Installing over an earlier release runs its uninstaller first (silently
# with /S), so that no file of the old one stays behind.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The installer and uninstaller are 64-bit programs like the game: CPack's
# script asks for no target, and makensis' default, a 32-bit stub, needs the
# 32-bit half of Windows (WoW64), which a Wine with only wine64, as here,
# lacks.
# (Not as a makensis -X argument: cpack splits its arguments at spaces.)
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The installer's icon is the game's once the assets hold it as an .ico;
# until then NSIS's own.
set(PEBBLON_INSTALLER_ICON ${PROJECT_SOURCE_DIR}/assets/pebblon.ico)
if(EXISTS ${PEBBLON_INSTALLER_ICON})
  set(CPACK_NSIS_MUI_ICON ${PEBBLON_INSTALLER_ICON})
  set(CPACK_NSIS_MUI_UNIICON ${PEBBLON_INSTALLER_ICON})
endif()

include(CPack)
