// control_dialog_rules.h -- what the keyboard and joystick dialogs show and
// store, whatever toolkit draws them: the five key rows with their labels
// and default keys, the three joystick items, and how "Ok" takes a choice.
#pragma once

#include "game_settings.h"
#include "key_code_table.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pebblon {

// One row of the keyboard dialog: its label, the KeyCodeTable row its
// "Default" button selects, and the setting it edits.
struct TKeyboardRow {
  const char* Label;
  int32_t DefaultRow;
  uint16_t TControlSettings::*Setting;
};

// In dialog order: fire, thrust, left turn, right turn, hyperspace.
constexpr std::array<TKeyboardRow, 5> KeyboardRows = {{
    {"Fire:", 3, &TControlSettings::FireKey},             // Ctrl
    {"Thrust:", 10, &TControlSettings::ThrustKey},        // Up Arrow
    {"Left turn:", 9, &TControlSettings::LeftKey},        // Left Arrow
    {"Right turn:", 11, &TControlSettings::RightKey},     // Right Arrow
    {"Hyperspace:", 4, &TControlSettings::HyperSpaceKey}, // Spacebar
}};

// "Ok" for one keyboard row: the setting takes the code of the table row
// selected in its list. A list without a selection (index outside the
// table: a key from an edited store that the table does not hold) keeps
// the control's key rather than store a made-up one.
constexpr void TakeSelectedKey(TControlSettings& controls, const TKeyboardRow& row,
                               int32_t selected) {
  if (selected >= 0 && selected < KeyCodeCount)
    controls.*row.Setting = KeyCodeTable[static_cast<size_t>(selected)].Code;
}

// A joystick group's items; a choice is the position of its item.
constexpr std::array<const char*, 3> JoystickItems = {"None", "Joystick #1", "Joystick #2"};
constexpr int32_t JoystickItemCount = static_cast<int32_t>(JoystickItems.size());

// The item a stored choice shows as: a choice outside 0..2 (only from an
// edited store) shows as the nearest item.
constexpr int32_t JoystickItem(int32_t choice) {
  return std::clamp(choice, int32_t{0}, JoystickItemCount - 1);
}

}  // namespace pebblon
