# PebblonEmbedFiles.cmake -- files built into a program as C++ byte arrays,
# with nothing but CMake (no resource compiler, no host tool to build first:
# a cross build embeds the same way).
#
#   pebblon_embed_files(<target> OUTPUT <file.cpp> BASE <folder> FILES <path>...)
#
# writes <file.cpp> at build time, and again whenever one of the files
# changes, and adds it to <target>. It defines
#   std::span<const uint8_t> pebblon::EmbeddedFile(std::string_view path)
# (declared in core/assets/embedded_files.h): the bytes of the file of that
# path relative to BASE (as given in FILES, e.g. "sounds/crash.wav"), or
# nothing for any other path.

set(PEBBLON_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(pebblon_embed_files target)
  cmake_parse_arguments(ARG "" "OUTPUT;BASE" "FILES" ${ARGN})
  set(sources "")
  foreach(path IN LISTS ARG_FILES)
    list(APPEND sources ${ARG_BASE}/${path})
  endforeach()
  string(REPLACE ";" "|" paths "${ARG_FILES}")
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DOUT=${ARG_OUTPUT} -DBASE=${ARG_BASE} "-DPATHS=${paths}"
      -P ${PEBBLON_EMBED_SCRIPT}
    DEPENDS ${sources} ${PEBBLON_EMBED_SCRIPT}
    COMMENT "Embedding ${ARG_FILES}"
    VERBATIM)
  target_sources(${target} PRIVATE ${ARG_OUTPUT})
endfunction()

# Script mode: the writing itself.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED OUT)
  string(REPLACE "|" ";" paths "${PATHS}")
  set(text "// Written by the build from the files it embeds (cmake/PebblonEmbedFiles.cmake).\n")
  string(APPEND text "#include \"embedded_files.h\"\n\n#include <cstddef>\n\nnamespace pebblon {\n\nnamespace {\n\n")
  set(entries "")
  set(index 0)
  foreach(path IN LISTS paths)
    file(READ ${BASE}/${path} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    if(size EQUAL 0)
      message(FATAL_ERROR "${BASE}/${path} is empty")
    endif()
    # 24 bytes a line, each as 0xNN.
    string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
      "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND text "// ${path}, ${size} bytes\nconst uint8_t File${index}[${size}] = {\n${bytes}\n};\n\n")
    string(APPEND entries "    {\"${path}\", File${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND text "struct TEmbedded {\n  std::string_view Path;\n  const uint8_t* Bytes;\n  size_t Size;\n};\n\n")
  string(APPEND text "const TEmbedded Files[] = {\n${entries}};\n\n}  // namespace\n\n")
  string(APPEND text "std::span<const uint8_t> EmbeddedFile(std::string_view path) {\n")
  string(APPEND text "  for (const TEmbedded& file : Files) {\n")
  string(APPEND text "    if (file.Path == path) return {file.Bytes, file.Size};\n  }\n  return {};\n}\n\n")
  string(APPEND text "}  // namespace pebblon\n")
  file(WRITE ${OUT} "${text}")
endif()
