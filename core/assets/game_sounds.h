// game_sounds.h -- the five sound clips, built into the program.
#pragma once

#include <cstdint>
#include <span>

namespace pebblon {

// The complete RIFF WAVE image of effect id (0 crash, 1 hyperspace, 2 phaser
// shot, 3 thrust, 4 bonus: the engine's TSoundEffectId order); empty for any
// other id. The bytes live as long as the program.
std::span<const uint8_t> SoundClipBytes(int32_t id);

}  // namespace pebblon
