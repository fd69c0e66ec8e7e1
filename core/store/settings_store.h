// settings_store.h -- every setting and the high-score table, and moving them
// between memory and the store.
#pragma once

#include "game_settings.h"
#include "high_score_table.h"
#include "sound_settings.h"
#include "store.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pebblon {

// The main window's share: its outer size in its last normal (not maximised)
// state, and whether it is maximised. The window keeps SavedWidth and
// SavedHeight current while it runs and sets FormMaximized before saving.
struct TWindowSettings {
  int32_t SavedWidth = 0;
  int32_t SavedHeight = 0;
  bool FormMaximized = false;
};

// All settings, each owned by its module; one instance lives for the whole
// run. The engine holds const references to Controls and Sound.Switches.
struct TSettings {
  TWindowSettings Window;      // main window
  TSoundSettings Sound;        // SEffects
  TControlSettings Controls;   // KBoard (the five keys) and JStick (Joystick1, Joystick2)
  THighScoreTable HighScores;  // HiScore
};

// Reads every value from the store, in the store's order, into settings;
// missing or invalid values give their defaults. A stored size of 0 or less
// gives the designed size, and one larger than the screen can show
// (largestWidth x largestHeight, its available area; 0 for no limit) is cut
// to it; the volume is held to 0..100; key codes are kept as their low 16
// bits. Trouble with the store (set aside, unreadable) is told on stderr.
// Called once by the main window's FormCreate, which then applies the volume
// (ApplyVolume) and Window to itself.
void LoadSettings(TSettings& settings, IStore& store, int32_t designedWidth,
                  int32_t designedHeight, int32_t largestWidth = 0, int32_t largestHeight = 0);

// Writes all 46 values, changed or not, and flushes them in one atomic write.
// Called once by the main window's FormCloseQuery. False, with the reason on
// stderr, when the store could not be written (the game goes on closing; only
// the settings are lost).
bool SaveSettings(const TSettings& settings, IStore& store);

// A stored integer: an optional '-' and the digits 0-9 only (no blanks, no
// '+', no hex), within the 32-bit signed range. Nothing for any other text.
std::optional<int32_t> ParseStoredInteger(std::string_view text);

}  // namespace pebblon
