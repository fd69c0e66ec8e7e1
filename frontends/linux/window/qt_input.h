// qt_input.h -- the program's keys and joysticks on the Linux platform.
#pragma once

#include "input.h"

namespace pebblon {

class TJoysticks;
class TKeyState;

class TQtInput final : public IInput {
 public:
  TQtInput(TKeyState& keys, TJoysticks& joysticks) : Keys(keys), Joysticks(joysticks) {}

  bool KeyDown(uint16_t virtualKey) override;
  bool ReadJoystick(int32_t device, TJoyReading& reading) override;

 private:
  TKeyState& Keys;
  TJoysticks& Joysticks;
};

}  // namespace pebblon
