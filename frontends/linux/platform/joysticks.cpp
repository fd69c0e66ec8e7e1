// joysticks.cpp -- SDL joysticks read on demand, re-opened after a hot-plug.
#include "joysticks.h"

#include "sdl_init.h"

#include <SDL.h>

namespace pebblon {

namespace {

constexpr uint32_t CentrePosition = 32768;

uint32_t AxisOrCentre(SDL_Joystick* joystick, int axis) {
  return axis < SDL_JoystickNumAxes(joystick)
             ? TJoysticks::AxisPosition(SDL_JoystickGetAxis(joystick, axis))
             : CentrePosition;
}

}  // namespace

void TJoysticks::Open() {
  if (Tried) return;
  Tried = true;
  Started = InitSdlSubsystem(SDL_INIT_JOYSTICK);
  if (!Started) return;
  // Positions are polled; only the device events are wanted, and the others
  // would pile up in SDL's queue, which nobody else empties.
  for (const Uint32 type : {SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION,
                            SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDL_JOYBATTERYUPDATED})
    SDL_EventState(type, SDL_IGNORE);
}

TJoysticks::~TJoysticks() {
  if (!Started) return;
  CloseAll();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void TJoysticks::CloseAll() {
  for (SDL_Joystick*& joystick : Opened) {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
}

bool TJoysticks::Read(int32_t device, TJoyReading& reading) {
  if (!Started || device < 0 || device > 1) return false;

  // Polls the devices and notices arrivals and removals.
  SDL_JoystickUpdate();
  SDL_Event events[8];
  bool devicesChanged = false;
  while (SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED) > 0)
    devicesChanged = true;
  // Device indexes shift when one goes: open both afresh by index.
  if (devicesChanged) CloseAll();

  SDL_Joystick*& joystick = Opened[device];
  if (joystick != nullptr && !SDL_JoystickGetAttached(joystick)) {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
  if (joystick == nullptr && device < SDL_NumJoysticks()) joystick = SDL_JoystickOpen(device);
  if (joystick == nullptr) return false;

  reading.XPos = AxisOrCentre(joystick, 0);
  reading.YPos = AxisOrCentre(joystick, 1);
  reading.ZPos = AxisOrCentre(joystick, 2);
  reading.Buttons = (SDL_JoystickGetButton(joystick, 0) != 0 ? 1u : 0u) |
                    (SDL_JoystickGetButton(joystick, 1) != 0 ? 2u : 0u);
  return true;
}

}  // namespace pebblon
