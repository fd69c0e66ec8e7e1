// sdl_init.h -- SDL subsystems started the one way the game needs them.
#pragma once

#include <cstdint>

namespace pebblon {

// SDL_InitSubSystem(flags) with SDL's own SIGINT/SIGTERM handlers turned off
// first: they would swallow the signals that TCloseSignals turns into a
// window close. Every part of the game that starts SDL (joysticks, sound)
// goes through here. True when the subsystems came up; pair each success
// with SDL_QuitSubSystem(flags).
bool InitSdlSubsystem(uint32_t flags);

}  // namespace pebblon
