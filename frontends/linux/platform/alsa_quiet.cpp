// alsa_quiet.cpp -- libasound's error messages kept off standard error
#include "alsa_quiet.h"

#include <dlfcn.h>

namespace pebblon {

namespace {

// libasound's snd_lib_error_handler_t.
extern "C" {
using TAlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                   const char* fmt, ...);
using TSetAlsaErrorHandler = int (*)(TAlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

}  // namespace

void QuietAlsaErrors() {
  // NODELETE: SDL opens and closes the same library; the handler is state of
  // the loaded library and must not go when SDL lets go of it.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) return;  // no libasound: nothing of it can print
  auto setHandler = reinterpret_cast<TSetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(IgnoreAlsaError);
  dlclose(library);
}

}  // namespace pebblon
