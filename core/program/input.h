// input.h -- the keyboard and joysticks as the game reads them: by polling.
//
// The front end implements this over its platform; TProgram hands it to the
// engine (IHost::KeyDown, IHost::ReadJoystick), which polls it once per
// frame on the program's one thread.
#pragma once

#include "host.h"

#include <cstdint>

namespace pebblon {

class IInput {
 public:
  virtual ~IInput() = default;

  // Is the key with this Windows virtual-key code held down now? Keys typed
  // into another window of the program (help, dialogs) do not count.
  virtual bool KeyDown(uint16_t virtualKey) = 0;

  // Joystick 0 or 1: fills reading (axes 0..65535, buttons 1 and 2 as bits
  // 1 and 2) and returns true, or returns false, reading untouched, when
  // there is no such joystick.
  virtual bool ReadJoystick(int32_t device, TJoyReading& reading) = 0;
};

}  // namespace pebblon
