// settings_store.cpp -- LoadSettings and SaveSettings: value names, encodings
// and defaults of the store.
#include "settings_store.h"

#include "registry.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace pebblon {

namespace {

int32_t ReadInteger(const TStore& store, const QString& name, int32_t fallback) {
  const std::optional<QString> text = store.Read(name);
  if (!text) return fallback;
  return ParseStoredInteger(*text).value_or(fallback);
}

bool ReadBoolean(const TStore& store, const QString& name, bool fallback) {
  return ReadInteger(store, name, fallback ? 1 : 0) != 0;
}

// Key codes are kept as their low 16 bits (a code the dialog does not list
// is the player's own choice, made by hand: it is kept, not replaced).
uint16_t ReadKey(const TStore& store, const QString& name, uint16_t fallback) {
  return static_cast<uint16_t>(static_cast<uint32_t>(ReadInteger(store, name, fallback)) & 0xFFFFu);
}

// A stored window side: 0 or less keeps the designed one; none may be larger
// than the screen can show (a huge one would size the scaled playfield beyond
// what can be allocated).
int32_t WindowSide(int32_t stored, int32_t designed, int32_t largest) {
  const int32_t side = stored > 0 ? stored : designed;
  return largest > 0 ? std::min(side, largest) : side;
}

void TellProblem(const TStore& store) {
  if (store.Problem().isEmpty()) return;
  std::fprintf(stderr, "pebblon: %s\n", store.Problem().toLocal8Bit().constData());
  std::fflush(stderr);
}

std::string ReadName(const TStore& store, const QString& name) {
  const std::optional<QString> text = store.Read(name);
  if (!text) return {};
  return CutToCharacters(text->toStdString(), MaxNameLength);
}

void WriteInteger(TStore& store, const QString& name, int64_t value) {
  store.Write(name, QString::number(value));
}

void WriteBoolean(TStore& store, const QString& name, bool value) {
  store.Write(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString RowName(const char* field, int32_t row) {
  return QLatin1StringView(field) + QString::number(row);
}

}  // namespace

std::optional<int32_t> ParseStoredInteger(QStringView text) {
  qsizetype pos = 0;
  const bool negative = !text.isEmpty() && text[0] == u'-';
  if (negative) pos = 1;
  if (pos == text.size()) return std::nullopt;
  // Accumulate the magnitude; stop as soon as it leaves the 32-bit range.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const char16_t ch = text[pos].unicode();
    if (ch < u'0' || ch > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (ch - u'0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void LoadSettings(TSettings& settings, TStore& store, int32_t designedWidth,
                  int32_t designedHeight, int32_t largestWidth, int32_t largestHeight) {
  TellProblem(store);
  TWindowSettings& window = settings.Window;
  window.SavedWidth =
      WindowSide(ReadInteger(store, QStringLiteral("FormWidth"), 0), designedWidth, largestWidth);
  window.SavedHeight = WindowSide(ReadInteger(store, QStringLiteral("FormHeight"), 0),
                                  designedHeight, largestHeight);
  window.FormMaximized = ReadBoolean(store, QStringLiteral("FormMaximized"), false);

  TSoundSwitches& switches = settings.Sound.Switches;
  switches.PhaserSounds = ReadBoolean(store, QStringLiteral("PhaserSounds"), true);
  switches.CrashSounds = ReadBoolean(store, QStringLiteral("CrashSounds"), true);
  switches.ThrustSounds = ReadBoolean(store, QStringLiteral("ThrustSounds"), true);
  switches.HyperSpaceSounds = ReadBoolean(store, QStringLiteral("HyperSpaceSounds"), true);
  switches.BonusSounds = ReadBoolean(store, QStringLiteral("BonusSounds"), true);
  settings.Sound.SoundVolume =
      std::clamp(ReadInteger(store, QStringLiteral("SoundVolume"), 70), 0, 100);

  TControlSettings& controls = settings.Controls;
  controls.Joystick1 = ReadInteger(store, QStringLiteral("JoyStick1"), 0);
  controls.Joystick2 = ReadInteger(store, QStringLiteral("JoyStick2"), 0);
  controls.FireKey = ReadKey(store, QStringLiteral("FireKey"), 17);
  controls.ThrustKey = ReadKey(store, QStringLiteral("ThrustKey"), 38);
  controls.LeftKey = ReadKey(store, QStringLiteral("LeftKey"), 37);
  controls.RightKey = ReadKey(store, QStringLiteral("RightKey"), 39);
  controls.HyperSpaceKey = ReadKey(store, QStringLiteral("HyperSpaceKey"), 32);

  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    THighScoreEntry& entry = settings.HighScores[static_cast<size_t>(row - 1)];
    entry.Score = ReadInteger(store, RowName("Score", row), 0);
    entry.Round = ReadInteger(store, RowName("Round", row), 0);
    entry.Name = ReadName(store, RowName("Name", row));
  }
}

bool SaveSettings(const TSettings& settings, TStore& store) {
  const TWindowSettings& window = settings.Window;
  WriteInteger(store, QStringLiteral("FormWidth"), window.SavedWidth);
  WriteInteger(store, QStringLiteral("FormHeight"), window.SavedHeight);
  WriteBoolean(store, QStringLiteral("FormMaximized"), window.FormMaximized);

  const TSoundSwitches& switches = settings.Sound.Switches;
  WriteBoolean(store, QStringLiteral("PhaserSounds"), switches.PhaserSounds);
  WriteBoolean(store, QStringLiteral("CrashSounds"), switches.CrashSounds);
  WriteBoolean(store, QStringLiteral("ThrustSounds"), switches.ThrustSounds);
  WriteBoolean(store, QStringLiteral("HyperSpaceSounds"), switches.HyperSpaceSounds);
  WriteBoolean(store, QStringLiteral("BonusSounds"), switches.BonusSounds);
  WriteInteger(store, QStringLiteral("SoundVolume"), settings.Sound.SoundVolume);

  const TControlSettings& controls = settings.Controls;
  WriteInteger(store, QStringLiteral("Joystick1"), controls.Joystick1);
  WriteInteger(store, QStringLiteral("Joystick2"), controls.Joystick2);
  WriteInteger(store, QStringLiteral("FireKey"), controls.FireKey);
  WriteInteger(store, QStringLiteral("ThrustKey"), controls.ThrustKey);
  WriteInteger(store, QStringLiteral("LeftKey"), controls.LeftKey);
  WriteInteger(store, QStringLiteral("RightKey"), controls.RightKey);
  WriteInteger(store, QStringLiteral("HyperSpaceKey"), controls.HyperSpaceKey);

  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    const THighScoreEntry& entry = settings.HighScores[static_cast<size_t>(row - 1)];
    WriteInteger(store, RowName("Score", row), entry.Score);
    WriteInteger(store, RowName("Round", row), entry.Round);
    store.Write(RowName("Name", row),
                QString::fromStdString(CutToCharacters(entry.Name, MaxNameLength)));
  }
  // A store that could not be read was already told at the start.
  const bool toldAtLoad = store.Status() == TStoreStatus::ReadFailed;
  if (store.Flush()) return true;
  if (!toldAtLoad) TellProblem(store);
  return false;
}

}  // namespace pebblon
