// key_map.h -- X11 key events to the game's Windows virtual-key codes.
#pragma once

#include <cstdint>

namespace pebblon {

// The Windows virtual-key code (GetAsyncKeyState's numbering) of an X11 key,
// or 0 for a key the game does not know. keysym is QKeyEvent::nativeVirtualKey(),
// scanCode its nativeScanCode() (the X11 keycode).
//
// Covers the 66 keys of the keyboard dialog and Enter (13): both Shift keys 16,
// both Ctrl keys 17, letters in either case, keypad keys by their place on the
// keypad whether NumLock is on or off (Keypad 5 is 101 as KP_5 and as KP_Begin),
// keypad Enter 13. The digit row counts as 48..57 by its place when the layout
// (or Shift) puts another symbol on it, as the Windows codes do.
uint16_t VirtualKeyFromX11(uint32_t keysym, uint32_t scanCode);

}  // namespace pebblon
