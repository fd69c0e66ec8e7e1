// qt_input.cpp -- the program's keys and joysticks on the Linux platform.
#include "qt_input.h"

#include "joysticks.h"
#include "key_state.h"

namespace pebblon {

bool TQtInput::KeyDown(uint16_t virtualKey) { return Keys.IsDown(virtualKey); }

bool TQtInput::ReadJoystick(int32_t device, TJoyReading& reading) {
  return Joysticks.Read(device, reading);
}

}  // namespace pebblon
