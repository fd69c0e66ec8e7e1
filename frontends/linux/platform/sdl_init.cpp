// sdl_init.cpp -- SDL subsystems without SDL's signal handlers.
#include "sdl_init.h"

#include <SDL.h>

namespace pebblon {

bool InitSdlSubsystem(uint32_t flags) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(flags) == 0;
}

}  // namespace pebblon
