// high_score_texts.h -- the texts the High Scores dialog and the name
// prompt show, whatever toolkit draws them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pebblon {

// The grid's header line, left to right.
constexpr std::array<const char*, 4> HighScoreHeaders = {"Rank", "Score", "Round", "Name"};

// A score cell: the score and one blank, which keeps the right-aligned
// digits off the cell's edge.
inline std::string ScoreCellText(int32_t score) { return std::to_string(score) + " "; }

// The name prompt's title and its prompt for player (1 or 2).
inline constexpr const char* NamePromptTitle = "High Score!";
inline std::string NamePromptText(int32_t player) {
  return "Player " + std::to_string(player) + ", enter your name:";
}

// The prompt's edit field takes this many characters (UTF-16 units, as the
// toolkits count); the table keeps the first MaxNameLength of them.
constexpr int MaxTypedNameLength = 255;

}  // namespace pebblon
