// high_score_table.cpp -- placing a result in the high-score table.
#include "high_score_table.h"

namespace pebblon {

int32_t HighScorePlace(const THighScoreTable& table, int32_t score) {
  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    if (table[static_cast<size_t>(row - 1)].Score < score) return row;
  }
  return 0;
}

void InsertHighScore(THighScoreTable& table, int32_t row, int32_t score, int32_t round,
                     const std::string& name) {
  if (row < 1 || row > HighScoreRows) return;
  for (int32_t r = HighScoreRows - 1; r >= row; --r) {
    table[static_cast<size_t>(r)] = table[static_cast<size_t>(r - 1)];
  }
  table[static_cast<size_t>(row - 1)] = {score, round, CutToCharacters(name, MaxNameLength)};
}

std::string CutToCharacters(const std::string& text, int32_t maxChars) {
  int32_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A UTF-8 character starts at every byte that is not a continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

}  // namespace pebblon
