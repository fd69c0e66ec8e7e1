// key_map_test.cpp -- every key of the keyboard dialog's table reachable from real X11 keys.
#include "key_map.h"

#include <gtest/gtest.h>

#include <set>

namespace pebblon {
namespace {

struct TKeyCase {
  const char* Name;
  uint32_t Keysym;
  uint32_t ScanCode;  // X11 keycode on a standard PC keyboard (evdev)
  uint16_t Expected;
};

// What an X server sends for each key, with the code the game must see.
const TKeyCase KeyCases[] = {
    {"Backspace", 0xff08, 22, 8},      {"Tab", 0xff09, 23, 9},
    {"Shift+Tab", 0xfe20, 23, 9},      {"Enter", 0xff0d, 36, 13},
    {"Keypad Enter", 0xff8d, 104, 13}, {"Left Shift", 0xffe1, 50, 16},
    {"Right Shift", 0xffe2, 62, 16},   {"Left Ctrl", 0xffe3, 37, 17},
    {"Right Ctrl", 0xffe4, 105, 17},   {"Spacebar", 0x20, 65, 32},
    {"Page Up", 0xff55, 112, 33},      {"Page Down", 0xff56, 117, 34},
    {"End", 0xff57, 115, 35},          {"Home", 0xff50, 110, 36},
    {"Left Arrow", 0xff51, 113, 37},   {"Up Arrow", 0xff52, 111, 38},
    {"Right Arrow", 0xff53, 114, 39},  {"Down Arrow", 0xff54, 116, 40},
    {"Ins", 0xff63, 118, 45},          {"Del", 0xffff, 119, 46},
    {"0", '0', 19, 48},                {"1", '1', 10, 49},
    {"5", '5', 14, 53},                {"9", '9', 18, 57},
    {"A", 'a', 38, 65},                {"Shift+A", 'A', 38, 65},
    {"M", 'm', 58, 77},                {"Z", 'z', 52, 90},
    {"Shift+Z", 'Z', 52, 90},
    // The keypad with NumLock on ...
    {"Keypad 0", 0xffb0, 90, 96},      {"Keypad 1", 0xffb1, 87, 97},
    {"Keypad 2", 0xffb2, 88, 98},      {"Keypad 3", 0xffb3, 89, 99},
    {"Keypad 4", 0xffb4, 83, 100},     {"Keypad 5", 0xffb5, 84, 101},
    {"Keypad 6", 0xffb6, 85, 102},     {"Keypad 7", 0xffb7, 79, 103},
    {"Keypad 8", 0xffb8, 80, 104},     {"Keypad 9", 0xffb9, 81, 105},
    {"Decimal", 0xffae, 91, 110},
    // ... and off: the same places give the same codes.
    {"Keypad 0 (KP_Insert)", 0xff9e, 90, 96},     {"Keypad 1 (KP_End)", 0xff9c, 87, 97},
    {"Keypad 2 (KP_Down)", 0xff99, 88, 98},       {"Keypad 3 (KP_Next)", 0xff9b, 89, 99},
    {"Keypad 4 (KP_Left)", 0xff96, 83, 100},      {"Keypad 5 (KP_Begin)", 0xff9d, 84, 101},
    {"Keypad 6 (KP_Right)", 0xff98, 85, 102},     {"Keypad 7 (KP_Home)", 0xff95, 79, 103},
    {"Keypad 8 (KP_Up)", 0xff97, 80, 104},        {"Keypad 9 (KP_Prior)", 0xff9a, 81, 105},
    {"Decimal (KP_Delete)", 0xff9f, 91, 110},     {"Decimal (KP_Separator)", 0xffac, 91, 110},
    {"Multiply", 0xffaa, 63, 106},     {"Add", 0xffab, 86, 107},
    {"Subtract", 0xffad, 82, 109},     {"Divide", 0xffaf, 106, 111},
    // The digit row by place when it carries other symbols (Shift on a US
    // layout, the unshifted row of a French one).
    {"Shift+1 (exclam)", 0x21, 10, 49},  {"Shift+0 (parenright)", 0x29, 19, 48},
    {"French 1 (ampersand)", 0x26, 10, 49}, {"French 2 (eacute)", 0xe9, 11, 50},
    // Keys the game does not know.
    {"Escape", 0xff1b, 9, 0},          {"F1", 0xffbe, 67, 0},
    {"F4", 0xffc1, 70, 0},             {"Caps Lock", 0xffe5, 66, 0},
    {"Num Lock", 0xff7f, 77, 0},       {"Left Alt", 0xffe9, 64, 0},
    {"Super", 0xffeb, 133, 0},         {"comma", ',', 59, 0},
    {"Print", 0xff61, 107, 0},         {"no keysym, no code", 0, 0, 0},
    {"eacute off the digit row", 0xe9, 34, 0},
};

TEST(KeyMapTest, MapsX11KeysToVirtualKeys) {
  for (const TKeyCase& c : KeyCases)
    EXPECT_EQ(VirtualKeyFromX11(c.Keysym, c.ScanCode), c.Expected) << c.Name;
}

TEST(KeyMapTest, EveryKeyOfTheKeyboardTableAndEnterIsReachable) {
  // The 66 codes of the keyboard dialog, plus Enter for the next-player prompt.
  std::set<uint16_t> wanted = {8, 9, 13, 16, 17, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46};
  for (uint16_t code = 48; code <= 57; ++code) wanted.insert(code);
  for (uint16_t code = 65; code <= 90; ++code) wanted.insert(code);
  for (uint16_t code = 96; code <= 107; ++code) wanted.insert(code);
  for (const uint16_t code : {109, 110, 111}) wanted.insert(code);
  ASSERT_EQ(wanted.size(), 67u);

  // Letters and digits through their own keysyms; the rest from the cases.
  std::set<uint16_t> reached;
  for (uint32_t keysym = 'a'; keysym <= 'z'; ++keysym) reached.insert(VirtualKeyFromX11(keysym, 0));
  for (uint32_t keysym = '0'; keysym <= '9'; ++keysym) reached.insert(VirtualKeyFromX11(keysym, 0));
  for (const TKeyCase& c : KeyCases)
    if (c.Expected != 0) reached.insert(VirtualKeyFromX11(c.Keysym, c.ScanCode));
  EXPECT_EQ(reached, wanted);
}

TEST(KeyMapTest, NoOtherLatin1KeysymMeansAGameKey) {
  // Punctuation and accented letters off the digit row stay unknown;
  // only Space, digits and letters are game keys among printable keysyms.
  for (uint32_t keysym = 0x20; keysym <= 0xff; ++keysym) {
    const bool gameKey = keysym == ' ' || (keysym >= '0' && keysym <= '9') ||
                         (keysym >= 'A' && keysym <= 'Z') || (keysym >= 'a' && keysym <= 'z');
    EXPECT_EQ(VirtualKeyFromX11(keysym, 0) != 0, gameKey) << "keysym " << keysym;
  }
}

}  // namespace
}  // namespace pebblon
