// sound_dialog_rules.h -- what the Sound Effects dialog shows and stores,
// whatever toolkit draws it: its five rows (switch, caption, effect) and
// the volume slider's positions and text.
#pragma once

#include "game_settings.h"
#include "host.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace pebblon {

// One row: the check box's caption and width, the switch it stands for,
// and the effect its "Test" button plays (whatever the switch says).
struct TSoundRow {
  const char* Caption;
  int32_t CheckWidth;
  bool TSoundSwitches::*Switch;
  TSoundEffectId Effect;
};

// In dialog order, from the top.
constexpr std::array<TSoundRow, 5> SoundRows = {{
    {"Phaser sounds", 121, &TSoundSwitches::PhaserSounds, sePhaser},
    {"Crash sounds", 105, &TSoundSwitches::CrashSounds, seCrash},
    {"Thrust sounds", 113, &TSoundSwitches::ThrustSounds, seThrust},
    {"Hyperspace sounds", 153, &TSoundSwitches::HyperSpaceSounds, seHyperspace},
    {"Bonus sounds", 121, &TSoundSwitches::BonusSounds, seBonus},
}};

// The slider runs 0..10, ten percent a position.
constexpr int32_t VolumeSliderMax = 10;

// Where the slider stands for a volume: SoundVolume div 10 (rounding the
// volume down to a multiple of 10), held to the slider's range (an edited
// store may hold anything).
constexpr int32_t VolumeSliderPosition(int32_t soundVolume) {
  return std::clamp(soundVolume / 10, int32_t{0}, VolumeSliderMax);
}

// The volume a slider position sets, in percent.
constexpr int32_t SliderVolume(int32_t position) { return position * 10; }

// The text above the slider: "Volume: 70%".
inline std::string VolumeText(int32_t position) {
  return "Volume: " + std::to_string(SliderVolume(position)) + "%";
}

}  // namespace pebblon
