// platform_services.h -- the platform objects the window's program uses.
#pragma once

namespace pebblon {

class TJoysticks;
class TKeyState;
class TMessagePump;

// Created by the program start, alive for the whole run.
struct TPlatformServices {
  TMessagePump& Pump;
  TKeyState& Keys;
  TJoysticks& Joysticks;
  // Whether the program has sound: its audio output is opened (and its
  // failure to open told) once the window is up. False: no mixer at all.
  bool SoundAvailable = false;
};

}  // namespace pebblon
