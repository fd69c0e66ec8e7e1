# PebblonBuildFlags.cmake -- flags every build of the project gets: Debian's
# hardening, and what makes two builds of one commit give the same bytes.
# Included by the top CMakeLists.txt before any area, so every target has them.

# Hardening, as dpkg-buildflags gives it with hardening=+all (lintian then
# has no hardening notes on the package), plus the stack clash and
# control-flow protection that Debian's later releases add. Debian 12's own
# start files (Scrt1.o, crti.o) carry no control-flow note, so the linker
# cannot mark a program of this release as protected; it is not forced.
# The sanitizer build has checks of its own and is never shipped: it is left
# as it was.
option(PEBBLON_HARDENING "Build with Debian's hardening flags" ON)
if(WIN32)
  # Windows: each program stands alone (the C and C++ run-times and the
  # thread library linked in), with the PE file's own protections: address
  # randomisation (64-bit too) and no execution of data.
  add_link_options(-static LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
  add_compile_options(-Wformat -Werror=format-security)
elseif(PEBBLON_HARDENING AND NOT PEBBLON_SANITIZE)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security)
  # Fortified libc calls need the optimiser: a Debug build (-O0) would only
  # warn about it.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  # Read-only relocations, resolved at start (bindnow). PIE is the Debian
  # compiler's default.
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Reproducible builds. Times: __DATE__ and __TIME__ are warned about (errors
# with PEBBLON_WERROR). The built-in pictures and clips are byte arrays
# (PebblonEmbedFiles.cmake): no file times go in. The package's own times are
# set by cpack (PebblonPackageTime.cmake).
add_compile_options(-Wdate-time)

# Paths: in what the compiler writes (__FILE__, debug information) the
# source and build folders are named ".", as in Debian's own builds, so the
# folder a build ran in leaves no trace in the programs.
# The build folder comes last: it usually lies inside the source folder, and
# the last matching map wins. Debug builds keep full paths for the debugger.
add_compile_options(
  "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
