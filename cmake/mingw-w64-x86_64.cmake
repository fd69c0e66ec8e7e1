# mingw-w64-x86_64.cmake -- cross-builds the Windows programs with Debian's
# MinGW-w64 (g++-mingw-w64-x86-64-posix: the posix thread model, so that
# std::thread and std::mutex work). Its tests run under Wine
# (PebblonCrossTesting.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PEBBLON_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PEBBLON_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PEBBLON_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PEBBLON_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PEBBLON_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
