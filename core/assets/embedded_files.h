// embedded_files.h -- the asset files built into the program as bytes
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pebblon {

// The bytes of the built-in file at `path` under assets/ ("pictures/iship.bmp",
// "sounds/crash.wav"); empty for a path that is not built in. The bytes
// live as long as the program. Written by the build
// (cmake/PebblonEmbedFiles.cmake).
std::span<const uint8_t> EmbeddedFile(std::string_view path);

}  // namespace pebblon
