// high_score_texts_test.cpp -- the texts of the High Scores grid and the name prompt.
#include "high_score_texts.h"

#include <gtest/gtest.h>

namespace pebblon {
namespace {

TEST(HighScoreTextsTest, AScoreCellIsTheDigitsAndOneBlank) {
  EXPECT_EQ(ScoreCellText(1234), "1234 ");
  EXPECT_EQ(ScoreCellText(0), "0 ");
  EXPECT_EQ(ScoreCellText(-7), "-7 ");
}

TEST(HighScoreTextsTest, ThePromptNamesThePlayer) {
  EXPECT_EQ(std::string(NamePromptTitle), "High Score!");
  EXPECT_EQ(NamePromptText(1), "Player 1, enter your name:");
  EXPECT_EQ(NamePromptText(2), "Player 2, enter your name:");
}

}  // namespace
}  // namespace pebblon
