// game_sounds.cpp -- the five sound clips, built into the program.
#include "game_sounds.h"

#include "embedded_files.h"

#include <iterator>

namespace pebblon {

namespace {

constexpr const char* ClipFiles[] = {"sounds/crash.wav", "sounds/hyperspace.wav", "sounds/phaser.wav",
                                     "sounds/thrust.wav", "sounds/bonus.wav"};
constexpr int32_t ClipCount = static_cast<int32_t>(std::size(ClipFiles));

}  // namespace

std::span<const uint8_t> SoundClipBytes(int32_t id) {
  if (id < 0 || id >= ClipCount) return {};
  return EmbeddedFile(ClipFiles[id]);
}

}  // namespace pebblon
