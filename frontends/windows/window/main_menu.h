// main_menu.h -- MainMenu1, its shortcut keys and the commands behind its items.
#pragma once

#include "host.h"

#include <windows.h>

namespace pebblon {

class TProgram;

// The items' command identifiers (WM_COMMAND), one per item.
enum TMenuCommandId : UINT {
  CmdN1Playerstart1 = 101,
  CmdN2Playerstart1,
  CmdPause1,
  CmdQuitgame1,
  CmdHighscores1,
  CmdExit1,
  CmdKeyboard1,
  CmdJoystick1,
  CmdSound1,
  CmdDefaultwindowsize1,
  CmdContents1,
  CmdAbout1,
};

// The menu bar: Game, Options, Help, with their items, separator and the
// shortcut shown beside each item; the game items in their start-up states.
// Owned by the window it is set on.
HMENU BuildMainMenu();

// F2, F3, F4, Ctrl+Q and F1, turned into their items' commands. The caller
// destroys it (DestroyAcceleratorTable).
HACCEL BuildAccelerators();

// The start, pause and quit items' enabled states and the pause check mark.
void ShowMenuState(HMENU menu, const TGameMenuState& state);

// The program's handler of an item; null for an identifier that is none.
using TProgramCommand = void (TProgram::*)();
TProgramCommand CommandOf(UINT id);

// Whether the item can be chosen now: a shortcut of a greyed item does nothing.
bool ItemEnabled(HMENU menu, UINT id);

}  // namespace pebblon
