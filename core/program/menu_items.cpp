// menu_items.cpp -- MainMenu1 as data.
#include "menu_items.h"

#include "program.h"

#include <array>

namespace pebblon {

namespace {

// ShortCutText relies on these codes being consecutive: it tests the range F1 to F12 and gets the
// number by subtraction, so 113 - 112 + 1 gives "F2".
constexpr uint16_t F1 = 112;
constexpr uint16_t F2 = 113;
constexpr uint16_t F3 = 114;
constexpr uint16_t F4 = 115;
constexpr uint16_t F12 = 123;

// The separator has a null name and a null command, so code walking the items must test for it
// before invoking Command. The array size must grow with the list, since a size larger than the
// list leaves an all-null item at the end.
const std::array<TMenuItem, 7> GameItems = {{
    {"N1Playerstart1", "&1-Player start", F2, &TProgram::N1Playerstart1Click, false},
    {"N2Playerstart1", "&2-Player start", F3, &TProgram::N2Playerstart1Click, false},
    {"Pause1", "&Pause", F4, &TProgram::Pause1Click, true},
    {"Quitgame1", "&Quit game", ShortCutCtrl + 'Q', &TProgram::Quitgame1Click, false},
    {"Highscores1", "&High scores...", 0, &TProgram::Highscores1Click, false},
    {nullptr, "-", 0, nullptr, false},
    {"Exit1", "E&xit", 0, &TProgram::Exit1Click, false},
}};

const std::array<TMenuItem, 4> OptionItems = {{
    {"Keyboard1", "&Keyboard...", 0, &TProgram::Keyboard1Click, false},
    {"Joystick1", "&Joystick...", 0, &TProgram::Joystick1Click, false},
    {"Sound1", "&Sound...", 0, &TProgram::Sound1Click, false},
    {"Defaultwindowsize1", "&Default window size", 0, &TProgram::Defaultwindowsize1Click, false},
}};

const std::array<TMenuItem, 2> HelpItems = {{
    {"Contents1", "&Contents", F1, &TProgram::Contents1Click, false},
    {"About1", "&About...", 0, &TProgram::About1Click, false},
}};

// The spans only point at the arrays above, which have static lifetime, so the menus stay valid
// for the whole run.
const std::array<TMenu, 3> Menus = {{
    {"Game1", "&Game", GameItems},
    {"Options1", "&Options", OptionItems},
    {"Help1", "&Help", HelpItems},
}};

}  // namespace

std::span<const TMenu> MainMenuItems() { return Menus; }

std::string ShortCutText(uint16_t shortCut) {
  // Dropping the Ctrl bit first lets one set of range tests serve both forms: 16465 becomes 81,
  // which is 'Q'.
  const uint16_t key = ShortCutKey(shortCut);
  std::string name;
  if (key >= F1 && key <= F12)
    name = "F" + std::to_string(key - F1 + 1);
  else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    name = std::string(1, static_cast<char>(key));
  else
    return {};
  // Unnamed keys have already returned empty, so a lone "Ctrl+" cannot appear.
  return ShortCutHasCtrl(shortCut) ? "Ctrl+" + name : name;
}

}  // namespace pebblon
