// high_score_table.h -- the ten best results, row 1 the best.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pebblon {

constexpr int32_t HighScoreRows = 10;
constexpr int32_t MaxNameLength = 20;  // characters, not bytes

struct THighScoreEntry {
  int32_t Score = 0;
  int32_t Round = 0;
  std::string Name;  // UTF-8, at most MaxNameLength characters
  bool operator==(const THighScoreEntry&) const = default;
};

// Rows 1..10 live at indices 0..9.
using THighScoreTable = std::array<THighScoreEntry, HighScoreRows>;

// The row (1..10) a score would take: the first row whose score is strictly
// lower, so among equal scores the older row stays above. 0 = no place.
int32_t HighScorePlace(const THighScoreTable& table, int32_t score);

// Moves rows row..9 one place down (the old row 10 is lost) and fills row
// with the result; the name is cut to its first MaxNameLength characters.
void InsertHighScore(THighScoreTable& table, int32_t row, int32_t score, int32_t round,
                     const std::string& name);

// The first maxChars characters of a UTF-8 text, never splitting a character.
std::string CutToCharacters(const std::string& text, int32_t maxChars);

}  // namespace pebblon
