// numbered_settings.h -- settings in which every value carries one number, so
// that a store mixing two saves shows at once.
#pragma once

#include "key_code_table.h"
#include "settings_store.h"

#include <string>

namespace pebblon::test {

inline TSettings NumberedSettings(int32_t number) {
  TSettings settings;
  settings.Window = {number, number + 1, number % 2 == 1};
  settings.Sound.Switches = {number % 2 == 0, number % 3 == 0, number % 5 == 0, number % 7 == 0,
                             number % 11 == 0};
  settings.Sound.SoundVolume = number % 101;
  // Keys from the table, which alone a load keeps.
  const auto key = [number](int32_t offset) {
    return KeyCodeTable[static_cast<size_t>((number + offset) % KeyCodeCount)].Code;
  };
  settings.Controls = {key(0), key(2), key(3), key(4), key(5), number % 3, (number + 1) % 3};
  for (int32_t row = 0; row < HighScoreRows; ++row) {
    THighScoreEntry& entry = settings.HighScores[static_cast<size_t>(row)];
    entry.Score = number * 100 + row;
    entry.Round = number + row;
    entry.Name = ("n" + std::to_string(number) + "r" + std::to_string(row) + " ~,=;\"#")
                     .substr(0, MaxNameLength);
  }
  return settings;
}

}  // namespace pebblon::test
