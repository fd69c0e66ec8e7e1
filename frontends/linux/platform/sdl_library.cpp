// sdl_library.cpp -- SDL2 loaded when the game first uses it, not at start.
//
// The game is not linked with libSDL2: with its sound and video back ends
// (PulseAudio, ALSA, sndfile and its codecs, Wayland, ...) it is some thirty
// libraries, whose loading would come before the first frame. The SDL
// functions the game calls are defined here instead; the first call loads
// the library and each forwards to SDL's own. The program starts SDL once
// its window is up (TForm1::StartDevices), so the loading happens then.
//
// Every SDL function the game calls must be listed here (the link fails,
// naming it, otherwise). SDL.h declares each: a signature that does not
// match its declaration does not compile. Programs that link libSDL2
// themselves (the tests) reach the same library: the loading finds it
// loaded already.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

namespace {

constexpr const char* SdlLibrary = "libSDL2-2.0.so.0";

void* Library() {
  static void* const library = [] {
    void* loaded = dlopen(SdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
      // The game runs on without joysticks and sound; each part says so.
      const char* why = dlerror();
      std::fprintf(stderr, "pebblon: %s could not be loaded: %s\n", SdlLibrary,
                   why != nullptr ? why : "unknown error");
      std::fflush(stderr);
    }
    return loaded;
  }();
  return library;
}

template <class TFunction>
TFunction Find(const char* name) {
  void* library = Library();
  return library != nullptr ? reinterpret_cast<TFunction>(dlsym(library, name)) : nullptr;
}

}  // namespace

// NAME's definition: forwards to SDL's, or gives FALLBACK without the library.
#define PEBBLON_SDL(RESULT, NAME, PARAMETERS, ARGUMENTS, FALLBACK)   \
  extern "C" RESULT NAME PARAMETERS {                                \
    static const auto sdl = Find<decltype(&NAME)>(#NAME);            \
    if (sdl == nullptr) return FALLBACK;                             \
    return sdl ARGUMENTS;                                            \
  }

// Start and hints.
PEBBLON_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
PEBBLON_SDL(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
PEBBLON_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
PEBBLON_SDL(const char*, SDL_GetHint, (const char* name), (name), nullptr)
PEBBLON_SDL(void, SDL_TLSCleanup, (void), (), )

// Events.
PEBBLON_SDL(Uint8, SDL_EventState, (Uint32 type, int state), (type, state), SDL_IGNORE)
PEBBLON_SDL(int, SDL_PeepEvents,
            (SDL_Event * events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType),
            (events, count, action, minType, maxType), -1)

// Joysticks.
PEBBLON_SDL(void, SDL_JoystickUpdate, (void), (), )
PEBBLON_SDL(int, SDL_NumJoysticks, (void), (), 0)
PEBBLON_SDL(SDL_Joystick*, SDL_JoystickOpen, (int index), (index), nullptr)
PEBBLON_SDL(void, SDL_JoystickClose, (SDL_Joystick * joystick), (joystick), )
PEBBLON_SDL(SDL_bool, SDL_JoystickGetAttached, (SDL_Joystick * joystick), (joystick), SDL_FALSE)
PEBBLON_SDL(int, SDL_JoystickNumAxes, (SDL_Joystick * joystick), (joystick), 0)
PEBBLON_SDL(Sint16, SDL_JoystickGetAxis, (SDL_Joystick * joystick, int axis), (joystick, axis), 0)
PEBBLON_SDL(Uint8, SDL_JoystickGetButton, (SDL_Joystick * joystick, int button), (joystick, button), 0)

// Audio.
PEBBLON_SDL(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char* device, int isCapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
             int allowedChanges),
            (device, isCapture, desired, obtained, allowedChanges), 0)
PEBBLON_SDL(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device), )
PEBBLON_SDL(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pauseOn), (device, pauseOn), )
PEBBLON_SDL(SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID device), (device),
            SDL_AUDIO_STOPPED)
PEBBLON_SDL(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)
