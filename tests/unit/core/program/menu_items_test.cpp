// menu_items_test.cpp -- the menu bar's table: shortcuts as stored values, and their names.
#include "menu_items.h"

#include "program.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pebblon {
namespace {

// Checks the menu table item by item for shortcut, checkable flag and command, then how a stored
// shortcut value turns into the text that names its key.
TEST(MenuItemsTest, ShortCutsAreTheStoredValues) {
  // F1 = 112 ... F4 = 115, Ctrl+Q = 16384 + 81; every other item has none.
  const std::map<std::string, uint16_t> expected = {
      {"N1Playerstart1", 113}, {"N2Playerstart1", 114}, {"Pause1", 115}, {"Quitgame1", 16465}, {"Contents1", 112}};
  int items = 0;
  for (const TMenu& menu : MainMenuItems()) {
    for (const TMenuItem& item : menu.Items) {
      // Entries without a name are skipped, so they are not part of the 12 counted below.
      if (item.Name == nullptr) continue;
      ++items;
      SCOPED_TRACE(item.Name);
      const auto it = expected.find(item.Name);
      // An item missing from the map must hold 0, the value whose text is empty.
      EXPECT_EQ(item.ShortCut, it == expected.end() ? 0 : it->second);
      EXPECT_EQ(item.Checkable, std::string(item.Name) == "Pause1");
      EXPECT_NE(item.Command, nullptr);
    }
  }
  EXPECT_EQ(items, 12);
}

TEST(MenuItemsTest, CommandsAreTheItemsOwn) {
  // Found by position, so a menu placed earlier or an item added after this one breaks the test.
  const TMenuItem& exit = MainMenuItems()[0].Items.back();
  EXPECT_STREQ(exit.Name, "Exit1");
  EXPECT_TRUE(exit.Command == &TProgram::Exit1Click);
  const TMenuItem& about = MainMenuItems()[2].Items.back();
  EXPECT_TRUE(about.Command == &TProgram::About1Click);
}

struct TTextCase {
  uint16_t ShortCut;
  const char* Text;
};

class ShortCutTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ShortCutTextTest, NamesTheKey) { EXPECT_EQ(ShortCutText(GetParam().ShortCut), GetParam().Text); }

// F1 to F12 are 112 to 123, so 124 is the first value past them and gives no text. A key without a
// name gives an empty text even with Ctrl, not a bare "Ctrl+".
INSTANTIATE_TEST_SUITE_P(Keys, ShortCutTextTest,
                         ::testing::Values(TTextCase{113, "F2"}, TTextCase{112, "F1"}, TTextCase{123, "F12"},
                                           TTextCase{16465, "Ctrl+Q"}, TTextCase{ShortCutCtrl + 115, "Ctrl+F4"},
                                           TTextCase{'7', "7"}, TTextCase{0, ""}, TTextCase{124, ""},
                                           TTextCase{ShortCutCtrl + 13, ""}));

}  // namespace
}  // namespace pebblon
