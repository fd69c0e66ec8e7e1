// sound_server_watch.cpp -- a PulseAudio connection that only listens for its end.
#include "sound_server_watch.h"

#include <pulse/context.h>
#include <pulse/thread-mainloop.h>

namespace pebblon {

struct TSoundServerWatch::TParts {
  pa_threaded_mainloop* Loop = nullptr;
  pa_context* Context = nullptr;
  std::function<void()> Gone;
  bool Connected = false;  // only the loop's thread touches these two
  bool Told = false;

  ~TParts() {
    if (Loop != nullptr) pa_threaded_mainloop_stop(Loop);
    if (Context != nullptr) {
      pa_context_disconnect(Context);
      pa_context_unref(Context);
    }
    if (Loop != nullptr) pa_threaded_mainloop_free(Loop);
  }

  static void OnState(pa_context* context, void* data) {
    auto* parts = static_cast<TParts*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) parts->Connected = true;
    if (!PA_CONTEXT_IS_GOOD(state) && parts->Connected && !parts->Told) {
      parts->Told = true;
      parts->Gone();
    }
  }
};

std::unique_ptr<TSoundServerWatch> TSoundServerWatch::Begin(std::function<void()> gone) {
  auto parts = std::make_unique<TParts>();
  parts->Gone = std::move(gone);
  parts->Loop = pa_threaded_mainloop_new();
  if (parts->Loop == nullptr) return nullptr;
  parts->Context = pa_context_new(pa_threaded_mainloop_get_api(parts->Loop), "Pebblon");
  if (parts->Context == nullptr) return nullptr;
  pa_context_set_state_callback(parts->Context, TParts::OnState, parts.get());
  // Never starts a server of its own: the game's output found one running.
  if (pa_context_connect(parts->Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(parts->Loop) < 0)
    return nullptr;
  return std::unique_ptr<TSoundServerWatch>(new TSoundServerWatch(std::move(parts)));
}

TSoundServerWatch::TSoundServerWatch(std::unique_ptr<TParts> parts) : Parts(std::move(parts)) {}

TSoundServerWatch::~TSoundServerWatch() = default;

}  // namespace pebblon
