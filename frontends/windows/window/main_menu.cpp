// main_menu.cpp -- MainMenu1, its shortcut keys and the commands behind its items.
#include "main_menu.h"

#include "program.h"

#include <array>

namespace pebblon {

namespace {

struct TItem {
  UINT Id;
  const wchar_t* Caption;  // with the shortcut's name after a tab
  TProgramCommand Command;
};

constexpr std::array<TItem, 7> GameItems = {{
    {CmdN1Playerstart1, L"&1-Player start\tF2", &TProgram::N1Playerstart1Click},
    {CmdN2Playerstart1, L"&2-Player start\tF3", &TProgram::N2Playerstart1Click},
    {CmdPause1, L"&Pause\tF4", &TProgram::Pause1Click},
    {CmdQuitgame1, L"&Quit game\tCtrl+Q", &TProgram::Quitgame1Click},
    {CmdHighscores1, L"&High scores...", &TProgram::Highscores1Click},
    {0, nullptr, nullptr},  // separator
    {CmdExit1, L"E&xit", &TProgram::Exit1Click},
}};

constexpr std::array<TItem, 4> OptionItems = {{
    {CmdKeyboard1, L"&Keyboard...", &TProgram::Keyboard1Click},
    {CmdJoystick1, L"&Joystick...", &TProgram::Joystick1Click},
    {CmdSound1, L"&Sound...", &TProgram::Sound1Click},
    {CmdDefaultwindowsize1, L"&Default window size", &TProgram::Defaultwindowsize1Click},
}};

constexpr std::array<TItem, 2> HelpItems = {{
    {CmdContents1, L"&Contents\tF1", &TProgram::Contents1Click},
    {CmdAbout1, L"&About...", &TProgram::About1Click},
}};

template <size_t N>
void AddMenu(HMENU bar, const wchar_t* caption, const std::array<TItem, N>& items) {
  HMENU menu = CreatePopupMenu();
  for (const TItem& item : items) {
    if (item.Caption == nullptr)
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(menu, MF_STRING, item.Id, item.Caption);
  }
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), caption);
}

template <size_t N>
TProgramCommand Find(const std::array<TItem, N>& items, UINT id) {
  for (const TItem& item : items)
    if (item.Caption != nullptr && item.Id == id) return item.Command;
  return nullptr;
}

}  // namespace

HMENU BuildMainMenu() {
  HMENU bar = CreateMenu();
  AddMenu(bar, L"&Game", GameItems);
  AddMenu(bar, L"&Options", OptionItems);
  AddMenu(bar, L"&Help", HelpItems);
  ShowMenuState(bar, TGameMenuState{});
  return bar;
}

HACCEL BuildAccelerators() {
  ACCEL keys[] = {
      {FVIRTKEY, VK_F2, CmdN1Playerstart1},
      {FVIRTKEY, VK_F3, CmdN2Playerstart1},
      {FVIRTKEY, VK_F4, CmdPause1},
      {FVIRTKEY | FCONTROL, 'Q', CmdQuitgame1},
      {FVIRTKEY, VK_F1, CmdContents1},
  };
  return CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

void ShowMenuState(HMENU menu, const TGameMenuState& state) {
  const auto enable = [menu](UINT id, bool on) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  enable(CmdN1Playerstart1, state.StartEnabled);
  enable(CmdN2Playerstart1, state.StartEnabled);
  enable(CmdPause1, state.PauseEnabled);
  enable(CmdQuitgame1, state.QuitEnabled);
  CheckMenuItem(menu, CmdPause1, MF_BYCOMMAND | (state.PauseChecked ? MF_CHECKED : MF_UNCHECKED));
}

TProgramCommand CommandOf(UINT id) {
  if (TProgramCommand command = Find(GameItems, id)) return command;
  if (TProgramCommand command = Find(OptionItems, id)) return command;
  return Find(HelpItems, id);
}

bool ItemEnabled(HMENU menu, UINT id) {
  const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace pebblon
