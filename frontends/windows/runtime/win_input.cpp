// win_input.cpp -- GetAsyncKeyState while the main window is in front; joyGetPosEx.
#include "win_input.h"

#include <mmsystem.h>

namespace pebblon {

bool TWinInput::KeyDown(uint16_t virtualKey) {
  // Virtual-key codes are 1..254; GetAsyncKeyState takes an int and would
  // read other codes modulo 256.
  if (virtualKey == 0 || virtualKey > 0xFE) return false;
  if (MainWindow == nullptr || GetForegroundWindow() != MainWindow) return false;
  return (static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & 0x8000U) != 0;
}

bool TWinInput::ReadJoystick(int32_t device, TJoyReading& reading) {
  if (device != 0 && device != 1) return false;
  JOYINFOEX info{};
  info.dwSize = sizeof(info);
  info.dwFlags = JOY_RETURNALL;
  if (joyGetPosEx(static_cast<UINT>(JOYSTICKID1 + device), &info) != JOYERR_NOERROR) return false;
  reading.XPos = info.dwXpos;
  reading.YPos = info.dwYpos;
  reading.ZPos = info.dwZpos;
  reading.Buttons = info.dwButtons;
  return true;
}

}  // namespace pebblon
