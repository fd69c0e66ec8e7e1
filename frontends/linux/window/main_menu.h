// main_menu.h -- the main window's menu bar: Game, Options, Help, built from
// the core's table (menu_items.h).
#pragma once

#include "host.h"
#include "menu_items.h"

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace pebblon {

// The menus and their items, under their established names (tests drive them).
struct TMainMenu {
  QMenu* Game1 = nullptr;
  QAction* N1Playerstart1 = nullptr;
  QAction* N2Playerstart1 = nullptr;
  QAction* Pause1 = nullptr;
  QAction* Quitgame1 = nullptr;
  QAction* Highscores1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Options1 = nullptr;
  QAction* Keyboard1 = nullptr;
  QAction* Joystick1 = nullptr;
  QAction* Sound1 = nullptr;
  QAction* Defaultwindowsize1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Contents1 = nullptr;
  QAction* About1 = nullptr;
};

// Fills bar with the three menus, their captions, shortcuts and separator;
// Pause1 is a check item.
void BuildMainMenu(QMenuBar& bar, TMainMenu& menu);

// Calls f(action, command) for every item of a built menu.
void ForEachMenuCommand(const TMainMenu& menu, const std::function<void(QAction*, TProgramCommand)>& f);

// The start, pause and quit items' enabled and checked states.
void ShowMenuState(const TMainMenu& menu, const TGameMenuState& state);

}  // namespace pebblon
