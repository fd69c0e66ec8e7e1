// high_score_entry.cpp -- EnterHighScores: place, prompt, insert, show.
#include "high_score_entry.h"

namespace pebblon {

void EnterHighScores(THighScoreTable& table, int32_t numPlayers, const int32_t scores[2],
                     const int32_t rounds[2], IHighScoreEntryUi& ui) {
  // The name typed last is offered to the next player of this game.
  std::string entered;
  for (int32_t player = 1; player <= numPlayers && player <= 2; ++player) {
    // A window closed while an earlier prompt or the table was open wants
    // nothing more on the screen.
    if (ui.Closing()) return;
    const int32_t score = scores[player - 1];
    const int32_t row = HighScorePlace(table, score);
    if (row == 0) continue;
    const std::optional<std::string> name = ui.AskName(player, entered);
    // A prompt closed by the window's close counts as cancelled.
    if (!name || ui.Closing()) continue;
    entered = *name;
    InsertHighScore(table, row, score, rounds[player - 1], entered);
    ui.ShowHighScores();
  }
}

}  // namespace pebblon
