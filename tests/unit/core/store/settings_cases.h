// settings_cases.h -- settings and stored values the store's tests share: the
// window's sizes, what a first close writes, and settings unlike the defaults.
#pragma once

#include "settings_store.h"

#include <cstdint>
#include <map>
#include <string>

namespace pebblon::test {

// The main window's designed outer size, and the screen's available area in
// these tests.
constexpr int32_t DesignedWidth = 758;
constexpr int32_t DesignedHeight = 529;
constexpr int32_t LargestWidth = 1280;
constexpr int32_t LargestHeight = 994;

// What the first close of a fresh install writes, name by name.
inline std::map<std::string, std::string> FirstCloseValues() {
  std::map<std::string, std::string> values = {
      {"FormWidth", "758"},     {"FormHeight", "529"},       {"FormMaximized", "0"},
      {"PhaserSounds", "1"},    {"CrashSounds", "1"},        {"ThrustSounds", "1"},
      {"HyperSpaceSounds", "1"}, {"BonusSounds", "1"},       {"SoundVolume", "70"},
      {"Joystick1", "0"},       {"Joystick2", "0"},          {"FireKey", "17"},
      {"ThrustKey", "38"},      {"LeftKey", "37"},           {"RightKey", "39"},
      {"HyperSpaceKey", "32"},
  };
  for (int row = 1; row <= 10; ++row) {
    values["Score" + std::to_string(row)] = "0";
    values["Round" + std::to_string(row)] = "0";
    values["Name" + std::to_string(row)] = "";
  }
  return values;
}

// Settings in which every field differs from its default.
inline TSettings Unusual() {
  TSettings settings;
  settings.Window = {1024, 700, true};
  settings.Sound.Switches = {false, false, false, false, false};
  settings.Sound.SoundVolume = 30;
  settings.Controls = {101, 65, 90, 88, 9, 2, 1};
  for (int32_t row = 0; row < HighScoreRows; ++row) {
    settings.HighScores[static_cast<size_t>(row)] = {5000 - row, 20 - row,
                                                     "Player " + std::to_string(row)};
  }
  return settings;
}

// What a first start loads.
inline TSettings Defaults() {
  TSettings settings;
  settings.Window = {DesignedWidth, DesignedHeight, false};
  return settings;
}

// A test's name for its case: letters, digits and '_'.
inline std::string CaseName(std::string name) {
  for (char& ch : name) {
    const bool letterOrDigit = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                               (ch >= '0' && ch <= '9');
    if (!letterOrDigit) ch = '_';
  }
  return name;
}

}  // namespace pebblon::test
