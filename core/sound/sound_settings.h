// sound_settings.h -- the sound settings the store keeps, apart from the
// mixer: the settings need no sound output to be loaded or saved.
#pragma once

#include "game_settings.h"

#include <cstdint>

namespace pebblon {

// The engine reads Switches; SoundVolume is the output volume in percent,
// 0..100 (LoadSettings holds a stored one to that range).
struct TSoundSettings {
  TSoundSwitches Switches;
  int32_t SoundVolume = 70;
};

}  // namespace pebblon
