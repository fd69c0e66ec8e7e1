// main_menu.h -- MainMenu1 on Win32: the menu bar, its shortcut keys and the
// commands behind its items, all from the core's table (menu_items.h).
#pragma once

#include "host.h"
#include "menu_items.h"

#include <windows.h>

namespace pebblon {

// The command identifier (WM_COMMAND) of the item of this established name
// ("Pause1" ...); 0 for a name that is none.
UINT CommandId(const char* itemName);

// The menu bar: Game, Options, Help, with their items, separator and the
// shortcut shown beside each item; the game items in their start-up states.
// Owned by the window it is set on.
HMENU BuildMainMenu();

// The items' shortcuts (F2, F3, F4, Ctrl+Q, F1), turned into their
// commands. The caller destroys it (DestroyAcceleratorTable).
HACCEL BuildAccelerators();

// The start, pause and quit items' enabled states and the pause check mark.
void ShowMenuState(HMENU menu, const TGameMenuState& state);

// The program's handler of an item; null for an identifier that is none.
TProgramCommand CommandOf(UINT id);

// Whether the item can be chosen now: a shortcut of a greyed item does nothing.
bool ItemEnabled(HMENU menu, UINT id);

}  // namespace pebblon
