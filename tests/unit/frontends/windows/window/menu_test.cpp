// menu_test.cpp -- MainMenu1's items, their start-up states and the shortcut keys.
#include "main_menu.h"
#include "program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pebblon {
namespace {

// Checks the menu bar and the shortcut table the main window uses, comparing each with a table of
// expected entries. CommandId turns an item's name into the number that ties everything together:
// captions, enabled states, CommandOf and the shortcut keys are all looked up or compared by it.
// Each test builds its own menu or table and destroys it at the end, since no window owns it.
std::wstring Caption(HMENU menu, UINT id) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
  return text;
}

// The part of Caption after the tab is only text shown beside the item. The key itself works
// through the accelerator table, so a changed shortcut has to be changed in both places.
struct TItemCase {
  const char* Name;
  const wchar_t* Caption;
  bool EnabledAtStart;
  TProgramCommand Command;
};

TEST(MainMenuTest, ItemsCaptionsShortcutsAndStartStates) {
  HMENU menu = BuildMainMenu();
  ASSERT_NE(menu, nullptr);
  const TItemCase items[] = {
      {"N1Playerstart1", L"&1-Player start\tF2", true, &TProgram::N1Playerstart1Click},
      {"N2Playerstart1", L"&2-Player start\tF3", true, &TProgram::N2Playerstart1Click},
      {"Pause1", L"&Pause\tF4", false, &TProgram::Pause1Click},
      {"Quitgame1", L"&Quit game\tCtrl+Q", false, &TProgram::Quitgame1Click},
      {"Highscores1", L"&High scores...", true, &TProgram::Highscores1Click},
      {"Exit1", L"E&xit", true, &TProgram::Exit1Click},
      {"Keyboard1", L"&Keyboard...", true, &TProgram::Keyboard1Click},
      {"Joystick1", L"&Joystick...", true, &TProgram::Joystick1Click},
      {"Sound1", L"&Sound...", true, &TProgram::Sound1Click},
      {"Defaultwindowsize1", L"&Default window size", true, &TProgram::Defaultwindowsize1Click},
      {"Contents1", L"&Contents\tF1", true, &TProgram::Contents1Click},
      {"About1", L"&About...", true, &TProgram::About1Click},
  };
  for (const TItemCase& item : items) {
    SCOPED_TRACE(item.Name);
    const UINT id = CommandId(item.Name);
    // Zero is the answer for a name without a command, so the lookups below would mean nothing
    // with it.
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Caption(menu, id), item.Caption);
    EXPECT_EQ(ItemEnabled(menu, id), item.EnabledAtStart);
    EXPECT_TRUE(CommandOf(id) == item.Command);
  }
  // Game1 opens a submenu and sends no command, hence no id.
  EXPECT_EQ(CommandId("Game1"), 0u);
  EXPECT_TRUE(CommandOf(0) == nullptr);
  EXPECT_FALSE(ItemEnabled(menu, 999));

  // The three menus, in order, with the separator before Exit.
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  const wchar_t* menus[] = {L"&Game", L"&Options", L"&Help"};
  for (int i = 0; i < 3; ++i) {
    wchar_t text[64] = {};
    // The three top entries are asked for by position because they have no command id for Caption
    // to search by.
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, menus[i]);
  }
  HMENU game = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(game), 7);
  // Positions count the separator too: five items at 0 to 4, the separator at 5 and Exit at 6 make
  // the seven.
  EXPECT_TRUE(GetMenuState(game, 5, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(game, 6), CommandId("Exit1"));
  // Destroying the bar destroys its submenus as well, so game needs no call of its own.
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
  EXPECT_FALSE(ItemEnabled(menu, CommandId("N1Playerstart1")));
  EXPECT_FALSE(ItemEnabled(menu, CommandId("N2Playerstart1")));
  EXPECT_TRUE(ItemEnabled(menu, CommandId("Pause1")));
  EXPECT_TRUE(ItemEnabled(menu, CommandId("Quitgame1")));
  EXPECT_TRUE(GetMenuState(menu, CommandId("Pause1"), MF_BYCOMMAND) & MF_CHECKED);
  // A default state stands for no game running. Applied to the same menu, it shows that the check
  // mark and the greying are taken back, not only set.
  ShowMenuState(menu, TGameMenuState{});
  EXPECT_TRUE(ItemEnabled(menu, CommandId("N1Playerstart1")));
  EXPECT_FALSE(ItemEnabled(menu, CommandId("Pause1")));
  EXPECT_FALSE(GetMenuState(menu, CommandId("Pause1"), MF_BYCOMMAND) & MF_CHECKED);
  DestroyMenu(menu);
}

TEST(MainMenuTest, ShortcutKeys) {
  HACCEL table = BuildAccelerators();
  ASSERT_NE(table, nullptr);
  // With no buffer the call only returns the number of entries; the second call fills the vector
  // sized from it.
  std::vector<ACCEL> keys(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
  CopyAcceleratorTableW(table, keys.data(), static_cast<int>(keys.size()));
  // Entries are compared in this order. With FVIRTKEY the key is a virtual-key code, and 'Q' is
  // the code of that key whatever the case typed.
  const ACCEL expected[] = {
      {FVIRTKEY, VK_F2, static_cast<WORD>(CommandId("N1Playerstart1"))}, {FVIRTKEY, VK_F3, static_cast<WORD>(CommandId("N2Playerstart1"))},
      {FVIRTKEY, VK_F4, static_cast<WORD>(CommandId("Pause1"))},         {FVIRTKEY | FCONTROL, 'Q', static_cast<WORD>(CommandId("Quitgame1"))},
      {FVIRTKEY, VK_F1, static_cast<WORD>(CommandId("Contents1"))},
  };
  // The loop indexes expected by the size of keys, so a different count has to stop the test here.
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
