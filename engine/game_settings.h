// game_settings.h -- the settings the engine reads while a game runs.
//
// The settings module owns the one instance of each and the dialogs change
// them; the engine only holds const references and reads them afresh every
// frame, so a change made in a dialog acts from the next frame on.
#pragma once

#include <cstdint>

namespace pebblon {

// Keyboard (virtual-key codes, Windows numbering) and joystick choices.
struct TControlSettings {
  uint16_t FireKey = 17;        // Ctrl
  uint16_t ThrustKey = 38;      // Up Arrow
  uint16_t LeftKey = 37;        // Left Arrow
  uint16_t RightKey = 39;       // Right Arrow
  uint16_t HyperSpaceKey = 32;  // Spacebar
  int32_t Joystick1 = 0;        // player 1: 0 none, 1 joystick #1, 2 joystick #2
  int32_t Joystick2 = 0;        // player 2, same coding
};

// One switch per sound effect; callers of SoundEffect test them themselves.
struct TSoundSwitches {
  bool PhaserSounds = true;
  bool CrashSounds = true;
  bool ThrustSounds = true;
  bool HyperSpaceSounds = true;
  bool BonusSounds = true;
};

}  // namespace pebblon
