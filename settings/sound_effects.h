// sound_effects.h -- the SEffects module's settings and the output volume.
#pragma once

#include "game_settings.h"

#include <cstdint>

namespace pebblon {

// The sound settings the store keeps: the engine reads Switches; SoundVolume
// is the output volume in percent (0..100 when written by the game).
struct TSoundSettings {
  TSoundSwitches Switches;
  int32_t SoundVolume = 70;
};

// Sets the program's output volume from soundVolume. Called by LoadSettings
// at start-up and by the sound dialog's slider while it moves.
void ApplyVolume(int32_t soundVolume);

// The volume last given to ApplyVolume; -1 before the first call.
int32_t AppliedVolume();

}  // namespace pebblon
