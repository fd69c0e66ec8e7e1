// value_names.h -- the names of the 46 values in the store, shared by the
// game (LoadSettings, SaveSettings) and clearscores (ClearHighScores).
//
// The store matches names without regard to case, so a spelling read and a
// spelling written name one and the same value.
#pragma once

#include <cstdint>
#include <string>

namespace pebblon::value_names {

// The main window.
inline constexpr char FormWidth[] = "FormWidth";
inline constexpr char FormHeight[] = "FormHeight";
inline constexpr char FormMaximized[] = "FormMaximized";

// The sound switches and volume.
inline constexpr char PhaserSounds[] = "PhaserSounds";
inline constexpr char CrashSounds[] = "CrashSounds";
inline constexpr char ThrustSounds[] = "ThrustSounds";
inline constexpr char HyperSpaceSounds[] = "HyperSpaceSounds";
inline constexpr char BonusSounds[] = "BonusSounds";
inline constexpr char SoundVolume[] = "SoundVolume";

// The joystick choices: looked up as "JoyStick1" and "JoyStick2", written as
// "Joystick1" and "Joystick2" (a store the game wrote holds the latter).
inline constexpr char Joystick1Read[] = "JoyStick1";
inline constexpr char Joystick2Read[] = "JoyStick2";
inline constexpr char Joystick1Write[] = "Joystick1";
inline constexpr char Joystick2Write[] = "Joystick2";

// The five keys.
inline constexpr char FireKey[] = "FireKey";
inline constexpr char ThrustKey[] = "ThrustKey";
inline constexpr char LeftKey[] = "LeftKey";
inline constexpr char RightKey[] = "RightKey";
inline constexpr char HyperSpaceKey[] = "HyperSpaceKey";

// Row 1..10 of the high-score table: "Score"n, "Round"n and "Name"n.
inline std::string Score(int32_t row) { return "Score" + std::to_string(row); }
inline std::string Round(int32_t row) { return "Round" + std::to_string(row); }
inline std::string Name(int32_t row) { return "Name" + std::to_string(row); }

}  // namespace pebblon::value_names
