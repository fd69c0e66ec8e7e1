// high_scores_dialog.h -- "High Scores": the ten rows in a grid of sunken
// cells (module HiScore), and the name prompt that comes before it.
#pragma once

#include "high_score_table.h"
#include "high_score_texts.h"
#include "settings_dialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QWidget;

namespace pebblon {

// Created once at start-up and kept; shown with exec() from the menu and by
// the high-score entry. Refills its cells from the table at every showing.
class THSForm : public TSettingsDialog {
  Q_OBJECT

 public:
  explicit THSForm(const THighScoreTable& table, QWidget* parent = nullptr);

  // For each row n: Score n := the score and one blank, Round n := the
  // round, Name n := the name; gives "Ok" the focus.
  void FormShow() override;

  // Cell sizes: a header line and ten rows, 21 pixels each, of four cells.
  static constexpr int LineHeight = 21;
  static constexpr std::array<int, 4> CellWidths = {49, 64, 64, 129};

 private:
  QLabel* MakeCell(const char* name, int line, int column, const QString& text);

  const THighScoreTable& Table;
  std::array<QLabel*, HighScoreRows> ScoreCells{};
  std::array<QLabel*, HighScoreRows> RoundCells{};
  std::array<QLabel*, HighScoreRows> NameCells{};
  QPushButton* Button1 = nullptr;
};

// The modal "High Score!" input box over parent for player (1 or 2), its
// edit field holding name, all selected: the text typed on OK, nothing on
// Cancel.
std::optional<std::string> AskHighScoreName(QWidget* parent, int32_t player,
                                            const std::string& name);

}  // namespace pebblon
