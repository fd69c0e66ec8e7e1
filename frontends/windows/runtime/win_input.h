// win_input.h -- the keyboard and joysticks as the game polls them on Win32.
#pragma once

#include "input.h"

#include <windows.h>

#include <cstdint>

namespace pebblon {

class TWinInput final : public IInput {
 public:
  explicit TWinInput(HWND mainWindow = nullptr) : MainWindow(mainWindow) {}

  // The main window, once it exists. Until then no key counts.
  void SetWindow(HWND mainWindow) { MainWindow = mainWindow; }

  // GetAsyncKeyState's high bit, counted only while the main window is the
  // foreground window: keys typed into the help, a dialog or another program
  // are not the game's.
  bool KeyDown(uint16_t virtualKey) override;

  // joyGetPosEx (JOY_RETURNALL) of joystick 0 or 1: axes 0..65535 as the
  // driver gives them, the button bits as they come (button 1 = 1, button
  // 2 = 2). False, reading untouched, for any other device number or when
  // the query fails (no such joystick, unplugged).
  bool ReadJoystick(int32_t device, TJoyReading& reading) override;

 private:
  HWND MainWindow;
};

}  // namespace pebblon
