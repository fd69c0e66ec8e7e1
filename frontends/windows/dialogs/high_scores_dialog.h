// high_scores_dialog.h -- "High Scores": the ten rows in a grid of sunken
// cells; and the "High Score!" name prompt that comes before it.
#pragma once

#include "dialog_box.h"
#include "high_score_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pebblon {

// Refills its cells from the table at every showing.
class THighScoresDialog final : public TDialogBox {
 public:
  // Line l (0: the header, 1..10: the rows) has the cells CellId + 4l + column.
  static constexpr int CellId = 400;
  static constexpr int OkId = IDOK;
  static constexpr int LineHeight = 21;
  static constexpr std::array<int, 4> CellWidths = {49, 64, 64, 129};

  explicit THighScoresDialog(const THighScoreTable& table);

 private:
  void Build() override;
  void FormShow() override;
  bool Command(int id, int code) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  const THighScoreTable& Table;
  HFONT HeaderFont;
};

// The modal "High Score!" input box: a prompt, an edit field and OK/Cancel.
class TNamePrompt final : public TDialogBox {
 public:
  static constexpr int PromptId = 500;
  static constexpr int EditId = 501;

  TNamePrompt();

  // For player (1 or 2), the field holding name, all selected: the text
  // typed (UTF-8) on OK; nothing on Cancel, Esc, the close box or when
  // CloseDialogs ended it.
  std::optional<std::string> Ask(HINSTANCE instance, HWND owner, int32_t player,
                                 const std::string& name);

 private:
  void Build() override;
  void FormShow() override;
  bool Command(int id, int code) override;

  int32_t Player = 1;
  std::wstring Text;
};

}  // namespace pebblon
