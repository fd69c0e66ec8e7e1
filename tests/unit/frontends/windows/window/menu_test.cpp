// menu_test.cpp -- MainMenu1's items, their start-up states and the shortcut keys.
#include "main_menu.h"
#include "program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pebblon {
namespace {

std::wstring Caption(HMENU menu, UINT id) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
  return text;
}

struct TItemCase {
  UINT Id;
  const wchar_t* Caption;
  bool EnabledAtStart;
  TProgramCommand Command;
};

TEST(MainMenuTest, ItemsCaptionsShortcutsAndStartStates) {
  HMENU menu = BuildMainMenu();
  ASSERT_NE(menu, nullptr);
  const TItemCase items[] = {
      {CmdN1Playerstart1, L"&1-Player start\tF2", true, &TProgram::N1Playerstart1Click},
      {CmdN2Playerstart1, L"&2-Player start\tF3", true, &TProgram::N2Playerstart1Click},
      {CmdPause1, L"&Pause\tF4", false, &TProgram::Pause1Click},
      {CmdQuitgame1, L"&Quit game\tCtrl+Q", false, &TProgram::Quitgame1Click},
      {CmdHighscores1, L"&High scores...", true, &TProgram::Highscores1Click},
      {CmdExit1, L"E&xit", true, &TProgram::Exit1Click},
      {CmdKeyboard1, L"&Keyboard...", true, &TProgram::Keyboard1Click},
      {CmdJoystick1, L"&Joystick...", true, &TProgram::Joystick1Click},
      {CmdSound1, L"&Sound...", true, &TProgram::Sound1Click},
      {CmdDefaultwindowsize1, L"&Default window size", true, &TProgram::Defaultwindowsize1Click},
      {CmdContents1, L"&Contents\tF1", true, &TProgram::Contents1Click},
      {CmdAbout1, L"&About...", true, &TProgram::About1Click},
  };
  for (const TItemCase& item : items) {
    SCOPED_TRACE(item.Id);
    EXPECT_EQ(Caption(menu, item.Id), item.Caption);
    EXPECT_EQ(ItemEnabled(menu, item.Id), item.EnabledAtStart);
    EXPECT_TRUE(CommandOf(item.Id) == item.Command);
  }
  EXPECT_TRUE(CommandOf(0) == nullptr);
  EXPECT_FALSE(ItemEnabled(menu, 999));

  // The three menus, in order, with the separator before Exit.
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  const wchar_t* menus[] = {L"&Game", L"&Options", L"&Help"};
  for (int i = 0; i < 3; ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, menus[i]);
  }
  HMENU game = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(game), 7);
  EXPECT_TRUE(GetMenuState(game, 5, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(game, 6), CmdExit1);
  DestroyMenu(menu);
}

TEST(MainMenuTest, GameStatesSetItemsAndPauseCheck) {
  HMENU menu = BuildMainMenu();
  TGameMenuState running;
  running.StartEnabled = false;
  running.PauseEnabled = true;
  running.PauseChecked = true;
  running.QuitEnabled = true;
  ShowMenuState(menu, running);
  EXPECT_FALSE(ItemEnabled(menu, CmdN1Playerstart1));
  EXPECT_FALSE(ItemEnabled(menu, CmdN2Playerstart1));
  EXPECT_TRUE(ItemEnabled(menu, CmdPause1));
  EXPECT_TRUE(ItemEnabled(menu, CmdQuitgame1));
  EXPECT_TRUE(GetMenuState(menu, CmdPause1, MF_BYCOMMAND) & MF_CHECKED);
  ShowMenuState(menu, TGameMenuState{});
  EXPECT_TRUE(ItemEnabled(menu, CmdN1Playerstart1));
  EXPECT_FALSE(ItemEnabled(menu, CmdPause1));
  EXPECT_FALSE(GetMenuState(menu, CmdPause1, MF_BYCOMMAND) & MF_CHECKED);
  DestroyMenu(menu);
}

TEST(MainMenuTest, ShortcutKeys) {
  HACCEL table = BuildAccelerators();
  ASSERT_NE(table, nullptr);
  std::vector<ACCEL> keys(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
  CopyAcceleratorTableW(table, keys.data(), static_cast<int>(keys.size()));
  const ACCEL expected[] = {
      {FVIRTKEY, VK_F2, CmdN1Playerstart1}, {FVIRTKEY, VK_F3, CmdN2Playerstart1},
      {FVIRTKEY, VK_F4, CmdPause1},         {FVIRTKEY | FCONTROL, 'Q', CmdQuitgame1},
      {FVIRTKEY, VK_F1, CmdContents1},
  };
  ASSERT_EQ(keys.size(), std::size(expected));
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    // The table's last entry carries an end flag (0x80) of its own.
    EXPECT_EQ(keys[i].fVirt & ~0x80, expected[i].fVirt);
    EXPECT_EQ(keys[i].key, expected[i].key);
    EXPECT_EQ(keys[i].cmd, expected[i].cmd);
  }
  DestroyAcceleratorTable(table);
}

}  // namespace
}  // namespace pebblon
