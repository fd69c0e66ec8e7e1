// high_scores_dialog.cpp -- the High Scores grid and the name prompt.
#include "high_scores_dialog.h"

#include "high_score_texts.h"
#include "wide_text.h"

namespace pebblon {

namespace {

// Two modal dialogs on the shared frame: a grid that shows the score table, and a one-line prompt
// for a name. In both, Run creates the window, whose start-up calls Build to make the controls and
// then FormShow to fill or select them; clicks come back through Command, which calls End. The
// grid gives its cells consecutive ids, so filling and colouring find a cell by arithmetic alone.
// The prompt carries its text in a member, because its window is gone once Run returns.
const COLORREF Navy = RGB(0, 0, 128);
const COLORREF Maroon = RGB(128, 0, 0);

}  // namespace

// The table is held by reference, so it must outlive the dialog. HeaderFont belongs to the base
// class, which deletes it.
THighScoresDialog::THighScoresDialog(const THighScoreTable& table)
    : TDialogBox(L"High Scores", 306, 289, false), Table(table) {
  HeaderFont = MakeFont(L"MS Sans Serif", 13, true);
}

void THighScoresDialog::Build() {
  for (int line = 0; line <= HighScoreRows; ++line) {
    int x = 0;
    for (int column = 0; column < 4; ++column) {
      // Rank, round and name centred; the score right-aligned. Names show
      // as typed ("&" included): no prefix characters.
      DWORD align = column == 1 && line > 0 ? SS_RIGHT : SS_CENTER;
      std::wstring text;
      if (line == 0) text = Widen(HighScoreHeaders[static_cast<size_t>(column)]);
      else if (column == 0) text = std::to_wstring(line);
      // The widths 49 + 64 + 64 + 129 add up to 306, the client width, so the cells fill each line
      // exactly.
      const int width = CellWidths[static_cast<size_t>(column)];
      AddControl(L"STATIC", text, align | SS_CENTERIMAGE | SS_SUNKEN | SS_NOPREFIX,
                 {x, line * LineHeight, width, LineHeight}, CellId + 4 * line + column,
                 line == 0 ? HeaderFont : nullptr);
      x += width;
    }
  }
  AddControl(L"BUTTON", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {96, 248, 113, 25}, OkId);
  SetDefaultButton(OkId);
}

void THighScoresDialog::FormShow() {
  for (int row = 1; row <= HighScoreRows; ++row) {
    const THighScoreEntry& entry = Table[static_cast<size_t>(row - 1)];
    // Row 2 starts at 400 + 8 = 408, its rank cell, which Build has already filled; score, round
    // and name are 409, 410 and 411.
    const int first = CellId + 4 * row;
    SetDlgItemTextW(Handle(), first + 1, Widen(ScoreCellText(entry.Score)).c_str());
    SetDlgItemTextW(Handle(), first + 2, std::to_wstring(entry.Round).c_str());
    SetDlgItemTextW(Handle(), first + 3, Widen(entry.Name).c_str());
  }
  FocusControl(OkId);
}

bool THighScoresDialog::Command(int id, int code) {
  // "Ok" (Enter too) closes it; like the settings dialogs it has no
  // Cancel, so Esc does nothing.
  if (id == IDCANCEL) return true;
  if (id != OkId || code != BN_CLICKED) return false;
  End(IDOK);
  return true;
}

bool THighScoresDialog::Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  if (message != WM_CTLCOLORSTATIC) return false;
  const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
  if (id < CellId || id >= CellId + 4 * (HighScoreRows + 1)) return false;
  const auto dc = reinterpret_cast<HDC>(wParam);
  // The header is maroon, the rows' scores, rounds and names navy, the rank black.
  const bool header = id < CellId + 4;
  // Id 409 gives 9 % 4 = 1, a score, so navy; 408 gives 0, a rank.
  const bool rank = (id - CellId) % 4 == 0;
  SetTextColor(dc, header ? Maroon : rank ? GetSysColor(COLOR_WINDOWTEXT) : Navy);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  // The dialog procedure returns this brush as the cell's background. It is a system brush, so
  // nobody deletes it.
  result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
  return true;
}

// ---- The name prompt ----

TNamePrompt::TNamePrompt() : TDialogBox(Widen(NamePromptTitle), 300, 105, true) {}

std::optional<std::string> TNamePrompt::Ask(HINSTANCE instance, HWND owner, int32_t player,
                                             const std::string& name) {
  Player = player;
  Text = Widen(name);
  // Build reads Player and Text, so both are set before Run. A failed window (-1) counts as a
  // cancel too.
  if (Run(instance, owner) != IDOK) return std::nullopt;
  return WideToUtf8(Text);
}

void TNamePrompt::Build() {
  AddControl(L"STATIC", Widen(NamePromptText(Player)), SS_LEFT | SS_NOPREFIX, {8, 12, 284, 16}, PromptId);
  HWND edit = AddControl(L"EDIT", Text, ES_AUTOHSCROLL | WS_TABSTOP, {8, 32, 284, 21}, EditId, nullptr,
                         WS_EX_CLIENTEDGE);
  // The limit holds for typing only: a longer name passed in stays whole.
  SendMessageW(edit, EM_LIMITTEXT, MaxTypedNameLength, 0);
  AddControl(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {70, 68, 75, 25}, IDOK);
  AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {155, 68, 75, 25}, IDCANCEL);
  SetDefaultButton(IDOK);
}

void TNamePrompt::FormShow() {
  // The whole name selected, so typing replaces the one carried over.
  FocusControl(EditId);
  SendMessageW(Control(EditId), EM_SETSEL, 0, -1);
}

bool TNamePrompt::Command(int id, int code) {
  if (id == IDOK && code == BN_CLICKED) {
    const int length = GetWindowTextLengthW(Control(EditId));
    // One extra character for the terminating null, which the resize drops again. An empty field
    // gives an empty Text and still ends with IDOK.
    std::wstring typed(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(Control(EditId), typed.data(), length + 1);
    typed.resize(static_cast<size_t>(length));
    Text = std::move(typed);
    End(IDOK);
    return true;
  }
  if (id == IDCANCEL) {
    End(IDCANCEL);
    return true;
  }
  return false;
}

}  // namespace pebblon
