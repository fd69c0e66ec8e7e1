// key_code_table.h -- the 66 keys a control can be given, in list order.
//
// Codes are Windows virtual-key numbers; the keyboard dialog's lists show the
// names in this order, and the key-state table maps the keyboard onto these
// codes. Plain data, no toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pebblon {

struct TKeyCode {
  const char* Name;
  uint16_t Code;
};

constexpr int32_t KeyCodeCount = 66;

constexpr std::array<TKeyCode, KeyCodeCount> KeyCodeTable = {{
    {"Backspace", 8}, {"Tab", 9}, {"Shift", 16}, {"Ctrl", 17}, {"Spacebar", 32},
    {"Page Up", 33}, {"Page Down", 34}, {"End", 35}, {"Home", 36}, {"Left Arrow", 37},
    {"Up Arrow", 38}, {"Right Arrow", 39}, {"Down Arrow", 40}, {"Ins", 45}, {"Del", 46},
    {"0", 48}, {"1", 49}, {"2", 50}, {"3", 51}, {"4", 52},
    {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57},
    {"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71},
    {"H", 72}, {"I", 73}, {"J", 74}, {"K", 75}, {"L", 76}, {"M", 77}, {"N", 78},
    {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82}, {"S", 83}, {"T", 84}, {"U", 85},
    {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
    {"Keypad 0", 96}, {"Keypad 1", 97}, {"Keypad 2", 98}, {"Keypad 3", 99}, {"Keypad 4", 100},
    {"Keypad 5", 101}, {"Keypad 6", 102}, {"Keypad 7", 103}, {"Keypad 8", 104}, {"Keypad 9", 105},
    {"Multiply", 106}, {"Add", 107}, {"Subtract", 109}, {"Decimal", 110}, {"Divide", 111},
}};

// The table row of a code; nothing for a code the table does not hold.
constexpr std::optional<int32_t> KeyCodeRow(uint16_t code) {
  for (int32_t row = 0; row < KeyCodeCount; ++row) {
    if (KeyCodeTable[static_cast<size_t>(row)].Code == code) return row;
  }
  return std::nullopt;
}

}  // namespace pebblon
