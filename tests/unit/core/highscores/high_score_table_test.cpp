// Placing results in the high-score table.
#include "high_score_table.h"

#include <gtest/gtest.h>

namespace pebblon {
namespace {

// Checks which row a score earns, how an insert shifts the rows below it, and how a long name is
// cut. The first two tests start from this full table of 1000 down to 100, whose names carry the
// old row numbers so that a moved row can be recognised.
THighScoreTable Descending() {
  THighScoreTable t;
  for (int32_t i = 0; i < HighScoreRows; ++i) t[static_cast<size_t>(i)] = {1000 - 100 * i, i + 1, "row" + std::to_string(i + 1)};
  return t;
}

TEST(HighScorePlace, FirstStrictlyLowerRow) {
  const THighScoreTable t = Descending();  // 1000, 900, ..., 100
  // Row 0 means no place. A tie ranks below the row it equals: 1000 gets row 2, and 100 gets none.
  struct Case { int32_t score; int32_t row; } cases[] = {
      {1001, 1}, {1000, 2}, {950, 2}, {101, 10}, {100, 0}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(HighScorePlace(t, c.score), c.row) << c.score;
  EXPECT_EQ(HighScorePlace(THighScoreTable{}, 1), 1);
  EXPECT_EQ(HighScorePlace(THighScoreTable{}, 0), 0);
}

TEST(InsertHighScore, ShiftsRowsDownAndDropsTheLast) {
  THighScoreTable t = Descending();
  // Rows count from 1 but the array from 0, so row 3 is t[2].
  InsertHighScore(t, 3, 850, 7, "Ann");
  EXPECT_EQ(t[1].Name, "row2");
  EXPECT_EQ(t[2], (THighScoreEntry{850, 7, "Ann"}));
  EXPECT_EQ(t[3].Name, "row3");
  EXPECT_EQ(t[9].Name, "row9");  // old row 10 is gone
}

TEST(CutToCharacters, NeverSplitsACharacter) {
  // The limit counts UTF-8 characters, not bytes.
  struct Case { std::string in; int32_t max; std::string out; } cases[] = {
      {"abc", 20, "abc"},
      {"abcdefghijklmnopqrstuvwxy", 20, "abcdefghijklmnopqrst"},
      {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},                 // "été" -> "ét"
      {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},  // "€€€" -> "€"
      {"", 20, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToCharacters(c.in, c.max), c.out) << c.in;
  THighScoreTable t;
  InsertHighScore(t, 1, 5, 1, std::string(25, 'x'));
  EXPECT_EQ(t[0].Name, std::string(20, 'x'));
}

}  // namespace
}  // namespace pebblon
