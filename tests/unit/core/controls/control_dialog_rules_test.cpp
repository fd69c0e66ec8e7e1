// control_dialog_rules_test.cpp -- the key rows' defaults, what "Ok" takes
// from a list, and the joystick item a stored choice shows as.
#include "control_dialog_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace pebblon {
namespace {

TEST(ControlDialogRulesTest, EachRowsDefaultIsTheKeyTheSettingsStartWith) {
  const TControlSettings fresh;
  const char* const keys[] = {"Ctrl", "Up Arrow", "Left Arrow", "Right Arrow", "Spacebar"};
  for (size_t row = 0; row < KeyboardRows.size(); ++row) {
    const TKeyCode& key = KeyCodeTable[static_cast<size_t>(KeyboardRows[row].DefaultRow)];
    EXPECT_EQ(std::string(key.Name), keys[row]);
    EXPECT_EQ(key.Code, fresh.*KeyboardRows[row].Setting) << KeyboardRows[row].Label;
  }
}

TEST(ControlDialogRulesTest, OkTakesTheSelectedRowsCodeAndKeepsTheKeyWithoutASelection) {
  struct TCase {
    int32_t Selected;
    uint16_t Expected;
  };
  const TCase cases[] = {
      {56, 101},  // Keypad 5
      {0, 8},     // the first row
      {65, 111},  // the last row
      {-1, 108},  // no selection: an edited store's key stays
      {66, 108},  // past the table: likewise
  };
  for (const TCase& c : cases) {
    TControlSettings controls;
    controls.FireKey = 108;
    TakeSelectedKey(controls, KeyboardRows[0], c.Selected);
    EXPECT_EQ(controls.FireKey, c.Expected) << c.Selected;
    EXPECT_EQ(controls.ThrustKey, 38) << "only the row's own setting changes";
  }
  TControlSettings controls;
  TakeSelectedKey(controls, KeyboardRows[4], 25);
  EXPECT_EQ(controls.HyperSpaceKey, 65);
}

TEST(ControlDialogRulesTest, AStoredJoystickChoiceShowsAsTheNearestItem) {
  const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {1000, 2}};
  for (const auto& [choice, item] : cases) EXPECT_EQ(JoystickItem(choice), item) << choice;
  EXPECT_EQ(std::string(JoystickItems[2]), "Joystick #2");
}

}  // namespace
}  // namespace pebblon
