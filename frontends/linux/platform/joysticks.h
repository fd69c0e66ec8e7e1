// joysticks.h -- joyGetPos for devices 0 and 1 on SDL2's joystick subsystem.
#pragma once

#include "host.h"

#include <cstdint>

struct _SDL_Joystick;

namespace pebblon {

// The first two joysticks SDL knows, by device index. Create one on the GUI
// thread; Open starts SDL's joystick subsystem (no window needed), and the
// destructor stops it. Joysticks plugged in or pulled out while the game
// runs are picked up at the next Read.
class TJoysticks {
 public:
  TJoysticks() = default;
  ~TJoysticks();
  TJoysticks(const TJoysticks&) = delete;
  TJoysticks& operator=(const TJoysticks&) = delete;

  // Starts SDL's joystick subsystem, once; later calls do nothing. Its start
  // looks through the system's devices (and SDL's session-bus set-up), so
  // the program makes it once its window is up rather than before.
  void Open();

  // Whether SDL's joystick subsystem started; without it Read always fails.
  bool Available() const { return Started; }

  // IHost::ReadJoystick. device 0 or 1. Fills reading and returns true when
  // that joystick is present and readable; otherwise returns false and leaves
  // reading untouched (the caller then takes no input from it).
  // Axes 0, 1, 2 give XPos, YPos, ZPos through AxisPosition (a missing axis
  // reads as the centre, 32768); buttons 1 and 2 give bits 1 and 2 of Buttons.
  bool Read(int32_t device, TJoyReading& reading);

  // SDL's axis value -32768..32767 on the Windows scale 0..65535:
  // value + 32768, so -32768 -> 0, 0 -> 32768, 32767 -> 65535.
  static uint32_t AxisPosition(int16_t sdlValue) {
    return static_cast<uint32_t>(int32_t{sdlValue} + 32768);
  }

 private:
  void CloseAll();

  bool Tried = false;
  bool Started = false;
  _SDL_Joystick* Opened[2] = {nullptr, nullptr};
};

}  // namespace pebblon
