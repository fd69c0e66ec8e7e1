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
  // Whether an audio output could be opened at program start.
  bool SoundAvailable = false;
};

}  // namespace pebblon
