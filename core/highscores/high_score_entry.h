// high_score_entry.h -- EnterHighScores: after a game, each player whose
// score beats a row is asked for a name and shown the table.
#pragma once

#include "high_score_table.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pebblon {

// What EnterHighScores needs of the desktop: the name prompt, the High Scores
// dialog and whether the main window is closing. The game implements it with
// real dialogs; tests answer it with a double.
class IHighScoreEntryUi {
 public:
  virtual ~IHighScoreEntryUi() = default;

  // The modal "High Score!" prompt for player (1 or 2), its edit field
  // holding name, all selected. The text typed on OK; nothing on Cancel.
  virtual std::optional<std::string> AskName(int32_t player, const std::string& name) = 0;

  // Highscores1Click: fills the High Scores dialog from the table and shows
  // it modally; returns when it is closed.
  virtual void ShowHighScores() = 0;

  // True once the main window is being closed: nothing more is asked or shown.
  virtual bool Closing() const = 0;
};

// Offers player 1, then (with two players) player 2 a place in table with
// their final score and round (scores[p - 1], rounds[p - 1]). A player whose
// score is not strictly above some row's gets no prompt. On OK the row goes
// in above the first lower row (the first 20 characters of the name, empty
// allowed) and the table is shown; on Cancel nothing changes. The name typed
// by player 1 is offered to player 2. While the window is closing nobody is
// asked and the table stays as it is. The table is not written anywhere here.
void EnterHighScores(THighScoreTable& table, int32_t numPlayers, const int32_t scores[2],
                     const int32_t rounds[2], IHighScoreEntryUi& ui);

}  // namespace pebblon
