// settings_store.cpp -- LoadSettings and SaveSettings: encodings and defaults
// of the stored values.
#include "settings_store.h"

#include "value_names.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace pebblon {

namespace {

namespace names = value_names;

// Missing text and text that ParseStoredInteger refuses both end in fallback, so the caller cannot
// tell them apart: "12x" gives fallback, "-5" gives -5.
int32_t ReadInteger(const IStore& store, const std::string& name, int32_t fallback) {
  const std::optional<std::string> text = store.Read(name);
  if (!text) return fallback;
  return ParseStoredInteger(*text).value_or(fallback);
}

// Goes through ReadInteger, so any stored integer other than 0 counts as true ("2" and "-1" too),
// while a word such as "yes" is no integer and gives fallback.
bool ReadBoolean(const IStore& store, const std::string& name, bool fallback) {
  return ReadInteger(store, name, fallback ? 1 : 0) != 0;
}

// Key codes are kept as their low 16 bits (a code the dialog does not list
// is the player's own choice, made by hand: it is kept, not replaced).
uint16_t ReadKey(const IStore& store, const std::string& name, uint16_t fallback) {
  // The cast to unsigned comes before the mask so that negative numbers have a defined bit
  // pattern: 65553 becomes 17 and -1 becomes 65535.
  return static_cast<uint16_t>(static_cast<uint32_t>(ReadInteger(store, name, fallback)) & 0xFFFFu);
}

// A stored window side: 0 or less keeps the designed one; none may be larger
// than the screen can show (a huge one would size the scaled playfield beyond
// what can be allocated).
int32_t WindowSide(int32_t stored, int32_t designed, int32_t largest) {
  // The limit is applied after the choice, so it cuts the designed side as well: stored 0,
  // designed 640 and largest 600 give 600. A largest of 0 or less switches the limit off.
  const int32_t side = stored > 0 ? stored : designed;
  return largest > 0 ? std::min(side, largest) : side;
}

void TellProblem(const IStore& store) {
  const std::string problem = store.Problem();
  if (problem.empty()) return;
  std::fprintf(stderr, "pebblon: %s\n", problem.c_str());
  std::fflush(stderr);
}

// A missing name gives an empty one. The cut to MaxNameLength is made here as well as in
// SaveSettings, since the stored text may have been written by something other than the game.
std::string ReadName(const IStore& store, const std::string& name) {
  const std::optional<std::string> text = store.Read(name);
  if (!text) return {};
  return CutToCharacters(*text, MaxNameLength);
}

// The 64-bit parameter takes both the 32-bit settings and the unsigned 16-bit key codes without
// changing their value.
void WriteInteger(IStore& store, const std::string& name, int64_t value) {
  store.Write(name, std::to_string(value));
}

void WriteBoolean(IStore& store, const std::string& name, bool value) {
  store.Write(name, value ? "1" : "0");
}

}  // namespace

// Checks the sign first, then builds the number digit by digit as a positive magnitude. Leading
// zeros are accepted ("007" is 7), and "-0" is 0.
std::optional<int32_t> ParseStoredInteger(std::string_view text) {
  size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) pos = 1;
  // Catches two cases at once: empty text, where pos and size are both 0, and a lone "-", where
  // both are 1.
  if (pos == text.size()) return std::nullopt;
  // Accumulate the magnitude; stop as soon as it leaves the 32-bit range.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const char ch = text[pos];
    if (ch < '0' || ch > '9') return std::nullopt;
    magnitude = magnitude * 10 + (ch - '0');
    // Tested after every digit, so magnitude never exceeds 2147483648 before the next
    // multiplication by 10 and the 64-bit sum cannot overflow, however long the text. "2147483648"
    // is refused, but "-2147483648" passes because the negative limit is one larger.
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void LoadSettings(TSettings& settings, IStore& store, int32_t designedWidth,
                  int32_t designedHeight, int32_t largestWidth, int32_t largestHeight) {
  // Told before the first read, because the reads themselves give no sign of trouble: with an
  // unreadable store they simply yield the defaults.
  TellProblem(store);
  TWindowSettings& window = settings.Window;
  window.SavedWidth =
      WindowSide(ReadInteger(store, names::FormWidth, 0), designedWidth, largestWidth);
  window.SavedHeight =
      WindowSide(ReadInteger(store, names::FormHeight, 0), designedHeight, largestHeight);
  window.FormMaximized = ReadBoolean(store, names::FormMaximized, false);

  TSoundSwitches& switches = settings.Sound.Switches;
  switches.PhaserSounds = ReadBoolean(store, names::PhaserSounds, true);
  switches.CrashSounds = ReadBoolean(store, names::CrashSounds, true);
  switches.ThrustSounds = ReadBoolean(store, names::ThrustSounds, true);
  switches.HyperSpaceSounds = ReadBoolean(store, names::HyperSpaceSounds, true);
  switches.BonusSounds = ReadBoolean(store, names::BonusSounds, true);
  // The default covers a missing or invalid value, the clamp an integer out of range: "abc" gives
  // 70, "250" gives 100 and "-5" gives 0.
  settings.Sound.SoundVolume = std::clamp(ReadInteger(store, names::SoundVolume, 70), 0, 100);

  TControlSettings& controls = settings.Controls;
  controls.Joystick1 = ReadInteger(store, names::Joystick1Read, 0);
  controls.Joystick2 = ReadInteger(store, names::Joystick2Read, 0);
  controls.FireKey = ReadKey(store, names::FireKey, 17);
  controls.ThrustKey = ReadKey(store, names::ThrustKey, 38);
  controls.LeftKey = ReadKey(store, names::LeftKey, 37);
  controls.RightKey = ReadKey(store, names::RightKey, 39);
  controls.HyperSpaceKey = ReadKey(store, names::HyperSpaceKey, 32);

  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    // Rows count from 1 in the value names and from 0 in the table, so "Score1" belongs to
    // HighScores[0]. SaveSettings uses the same shift.
    THighScoreEntry& entry = settings.HighScores[static_cast<size_t>(row - 1)];
    entry.Score = ReadInteger(store, names::Score(row), 0);
    entry.Round = ReadInteger(store, names::Round(row), 0);
    entry.Name = ReadName(store, names::Name(row));
  }
}

bool SaveSettings(const TSettings& settings, IStore& store) {
  const TWindowSettings& window = settings.Window;
  WriteInteger(store, names::FormWidth, window.SavedWidth);
  WriteInteger(store, names::FormHeight, window.SavedHeight);
  WriteBoolean(store, names::FormMaximized, window.FormMaximized);

  const TSoundSwitches& switches = settings.Sound.Switches;
  WriteBoolean(store, names::PhaserSounds, switches.PhaserSounds);
  WriteBoolean(store, names::CrashSounds, switches.CrashSounds);
  WriteBoolean(store, names::ThrustSounds, switches.ThrustSounds);
  WriteBoolean(store, names::HyperSpaceSounds, switches.HyperSpaceSounds);
  WriteBoolean(store, names::BonusSounds, switches.BonusSounds);
  WriteInteger(store, names::SoundVolume, settings.Sound.SoundVolume);

  const TControlSettings& controls = settings.Controls;
  // Written under the other spelling than the one LoadSettings looks up. This works only because
  // the store ignores case in names and drops a differing spelling when it writes.
  WriteInteger(store, names::Joystick1Write, controls.Joystick1);
  WriteInteger(store, names::Joystick2Write, controls.Joystick2);
  WriteInteger(store, names::FireKey, controls.FireKey);
  WriteInteger(store, names::ThrustKey, controls.ThrustKey);
  WriteInteger(store, names::LeftKey, controls.LeftKey);
  WriteInteger(store, names::RightKey, controls.RightKey);
  WriteInteger(store, names::HyperSpaceKey, controls.HyperSpaceKey);

  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    const THighScoreEntry& entry = settings.HighScores[static_cast<size_t>(row - 1)];
    WriteInteger(store, names::Score(row), entry.Score);
    WriteInteger(store, names::Round(row), entry.Round);
    store.Write(names::Name(row), CutToCharacters(entry.Name, MaxNameLength));
  }
  // A store that could not be read was already told at the start.
  const bool toldAtLoad = store.Status() == TStoreStatus::ReadFailed;
  // The status had to be taken before this call, since a failed Flush may replace it with
  // WriteFailed and the same trouble would then be told twice.
  if (store.Flush()) return true;
  if (!toldAtLoad) TellProblem(store);
  return false;
}

}  // namespace pebblon
