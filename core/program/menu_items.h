// menu_items.h -- MainMenu1 as data: its menus and items, their captions and
// shortcuts, and the program's command behind each item.
//
// Both front ends build their menu bar from this table and forward each
// item to its command; only how a menu is drawn is theirs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pebblon {

class TProgram;

// A menu command: one of TProgram's ...Click handlers.
using TProgramCommand = void (TProgram::*)();

// A shortcut as the game keeps it: the key's Windows virtual-key code, plus
// ShortCutCtrl with the Ctrl key (F2 = 113, Ctrl+Q = 16465); 0 for none.
inline constexpr uint16_t ShortCutCtrl = 16384;
inline constexpr uint16_t ShortCutKey(uint16_t shortCut) { return shortCut & 0xFF; }
inline constexpr bool ShortCutHasCtrl(uint16_t shortCut) { return (shortCut & ShortCutCtrl) != 0; }

// How a shortcut is named beside its item: "F2", "Ctrl+Q"; empty for none.
// Knows the function keys F1 to F12, letters and digits.
std::string ShortCutText(uint16_t shortCut);

struct TMenuItem {
  const char* Name;     // the item's established name ("N1Playerstart1" ...); null: a separator line
  const char* Caption;  // "&" before the access letter
  uint16_t ShortCut;
  TProgramCommand Command;
  bool Checkable;  // shows a check mark (Pause1)
};

struct TMenu {
  const char* Name;  // "Game1", "Options1", "Help1"
  const char* Caption;
  std::span<const TMenuItem> Items;
};

// The menu bar, left to right: Game, Options, Help.
std::span<const TMenu> MainMenuItems();

}  // namespace pebblon
