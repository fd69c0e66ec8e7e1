// key_map.cpp -- the keysym table behind VirtualKeyFromX11.
#include "key_map.h"

namespace pebblon {

namespace {

// X11 keysyms (X11/keysymdef.h), kept here so the map needs no X11 headers.
enum : uint32_t {
  XkBackSpace = 0xff08, XkTab = 0xff09, XkReturn = 0xff0d,
  XkHome = 0xff50, XkLeft = 0xff51, XkUp = 0xff52, XkRight = 0xff53, XkDown = 0xff54,
  XkPageUp = 0xff55, XkPageDown = 0xff56, XkEnd = 0xff57, XkInsert = 0xff63,
  XkDelete = 0xffff, XkIsoLeftTab = 0xfe20,
  XkShiftL = 0xffe1, XkShiftR = 0xffe2, XkControlL = 0xffe3, XkControlR = 0xffe4,
  XkKpEnter = 0xff8d,
  // keypad with NumLock off
  XkKpHome = 0xff95, XkKpLeft = 0xff96, XkKpUp = 0xff97, XkKpRight = 0xff98,
  XkKpDown = 0xff99, XkKpPageUp = 0xff9a, XkKpPageDown = 0xff9b, XkKpEnd = 0xff9c,
  XkKpBegin = 0xff9d, XkKpInsert = 0xff9e, XkKpDelete = 0xff9f,
  // keypad operators and, with NumLock on, digits
  XkKpMultiply = 0xffaa, XkKpAdd = 0xffab, XkKpSeparator = 0xffac, XkKpSubtract = 0xffad,
  // Only the two ends of the keypad digits are named: the keysyms between them are consecutive,
  // and FromKeysym handles them as one range.
  XkKpDecimal = 0xffae, XkKpDivide = 0xffaf, XkKp0 = 0xffb0, XkKp9 = 0xffb9,
};

// Windows virtual-key codes.
enum : uint16_t {
  VkBack = 8, VkTab = 9, VkReturn = 13, VkShift = 16, VkControl = 17, VkSpace = 32,
  VkPrior = 33, VkNext = 34, VkEnd = 35, VkHome = 36, VkLeft = 37, VkUp = 38,
  VkRight = 39, VkDown = 40, VkInsert = 45, VkDelete = 46,
  Vk0 = 48, VkA = 65, VkNumpad0 = 96, VkMultiply = 106, VkAdd = 107,
  VkSubtract = 109, VkDecimal = 110, VkDivide = 111,
};

// X11 keycodes (evdev) of the digit row: 10 is "1" ... 18 is "9", 19 is "0".
constexpr uint32_t FirstDigitRowCode = 10;
constexpr uint32_t LastDigitRowCode = 19;

// Tries the consecutive runs by arithmetic first, then the single keys in the switch. A result of
// 0 means no match, which is what sends VirtualKeyFromX11 on to the scan code.
uint16_t FromKeysym(uint32_t keysym) {
  if (keysym >= '0' && keysym <= '9') return static_cast<uint16_t>(Vk0 + (keysym - '0'));
  if (keysym >= 'A' && keysym <= 'Z') return static_cast<uint16_t>(VkA + (keysym - 'A'));
  // Lower case lands on the same codes as upper case, so Shift or Caps Lock makes no difference:
  // 'q' is 16 past 'a' and gives 65 + 16 = 81, as 'Q' does.
  if (keysym >= 'a' && keysym <= 'z') return static_cast<uint16_t>(VkA + (keysym - 'a'));
  if (keysym >= XkKp0 && keysym <= XkKp9) return static_cast<uint16_t>(VkNumpad0 + (keysym - XkKp0));
  switch (keysym) {
    case ' ': return VkSpace;
    case XkBackSpace: return VkBack;
    case XkTab: case XkIsoLeftTab: return VkTab;
    case XkReturn: case XkKpEnter: return VkReturn;
    case XkShiftL: case XkShiftR: return VkShift;
    case XkControlL: case XkControlR: return VkControl;
    case XkPageUp: return VkPrior;
    case XkPageDown: return VkNext;
    case XkEnd: return VkEnd;
    case XkHome: return VkHome;
    case XkLeft: return VkLeft;
    case XkUp: return VkUp;
    case XkRight: return VkRight;
    case XkDown: return VkDown;
    case XkInsert: return VkInsert;
    case XkDelete: return VkDelete;
    // The keypad by place, so a chosen keypad key works with NumLock off too.
    case XkKpInsert: return VkNumpad0;
    case XkKpEnd: return VkNumpad0 + 1;
    case XkKpDown: return VkNumpad0 + 2;
    case XkKpPageDown: return VkNumpad0 + 3;
    case XkKpLeft: return VkNumpad0 + 4;
    case XkKpBegin: return VkNumpad0 + 5;
    case XkKpRight: return VkNumpad0 + 6;
    case XkKpHome: return VkNumpad0 + 7;
    case XkKpUp: return VkNumpad0 + 8;
    case XkKpPageUp: return VkNumpad0 + 9;
    // The keypad's decimal key comes as Delete without NumLock and as a point or a comma with it,
    // depending on the layout; all three give one code.
    case XkKpDelete: case XkKpDecimal: case XkKpSeparator: return VkDecimal;
    case XkKpMultiply: return VkMultiply;
    case XkKpAdd: return VkAdd;
    case XkKpSubtract: return VkSubtract;
    case XkKpDivide: return VkDivide;
    default: return 0;
  }
}

}  // namespace

uint16_t VirtualKeyFromX11(uint32_t keysym, uint32_t scanCode) {
  // The keysym goes first, so a key of the digit row on which the layout puts a letter gives that
  // letter's code.
  const uint16_t vk = FromKeysym(keysym);
  if (vk != 0) return vk;
  // On a French layout the unshifted first key types '&', which FromKeysym does not know: scan
  // code 10 then gives 48 + 1 + 0 = 49. Code 18 gives 57, and 19 is handled apart because 0 comes
  // after 9 on the row. A scan code of 0 is outside the range.
  if (scanCode >= FirstDigitRowCode && scanCode <= LastDigitRowCode)
    return static_cast<uint16_t>(scanCode == LastDigitRowCode ? uint32_t{Vk0}
                                                              : Vk0 + 1 + (scanCode - FirstDigitRowCode));
  return 0;
}

}  // namespace pebblon
