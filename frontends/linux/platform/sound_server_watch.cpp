// sound_server_watch.cpp -- a PulseAudio connection that only listens for its end.
//
// libpulse is opened here, not linked: the game is not linked with the
// sound libraries (SDL loads them when the sound starts), and a watch only
// begins on SDL's PulseAudio driver, which has loaded libpulse already.
#include "sound_server_watch.h"

#include <dlfcn.h>
#include <pulse/context.h>
#include <pulse/thread-mainloop.h>

#include <type_traits>

namespace pebblon {

namespace {

// The few libpulse functions the watch calls; null without the library.
struct TPulse {
  decltype(&pa_threaded_mainloop_new) MainloopNew = nullptr;
  decltype(&pa_threaded_mainloop_get_api) MainloopApi = nullptr;
  decltype(&pa_threaded_mainloop_start) MainloopStart = nullptr;
  decltype(&pa_threaded_mainloop_stop) MainloopStop = nullptr;
  decltype(&pa_threaded_mainloop_free) MainloopFree = nullptr;
  decltype(&pa_context_new) ContextNew = nullptr;
  decltype(&pa_context_set_state_callback) SetStateCallback = nullptr;
  decltype(&pa_context_connect) Connect = nullptr;
  decltype(&pa_context_get_state) GetState = nullptr;
  decltype(&pa_context_disconnect) Disconnect = nullptr;
  decltype(&pa_context_unref) Unref = nullptr;

  static const TPulse* Get() {
    static const TPulse pulse = [] {
      TPulse p;
      void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
      if (library == nullptr) return p;
      const auto find = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        return function != nullptr;
      };
      const bool all = find(p.MainloopNew, "pa_threaded_mainloop_new") &&
                       find(p.MainloopApi, "pa_threaded_mainloop_get_api") &&
                       find(p.MainloopStart, "pa_threaded_mainloop_start") &&
                       find(p.MainloopStop, "pa_threaded_mainloop_stop") &&
                       find(p.MainloopFree, "pa_threaded_mainloop_free") &&
                       find(p.ContextNew, "pa_context_new") &&
                       find(p.SetStateCallback, "pa_context_set_state_callback") &&
                       find(p.Connect, "pa_context_connect") && find(p.GetState, "pa_context_get_state") &&
                       find(p.Disconnect, "pa_context_disconnect") && find(p.Unref, "pa_context_unref");
      if (!all) p.MainloopNew = nullptr;
      return p;
    }();
    return pulse.MainloopNew != nullptr ? &pulse : nullptr;
  }
};

}  // namespace

struct TSoundServerWatch::TParts {
  const TPulse* Pulse = nullptr;
  pa_threaded_mainloop* Loop = nullptr;
  pa_context* Context = nullptr;
  std::function<void()> Gone;
  bool Connected = false;  // only the loop's thread touches these two
  bool Told = false;

  ~TParts() {
    if (Loop != nullptr) Pulse->MainloopStop(Loop);
    if (Context != nullptr) {
      Pulse->Disconnect(Context);
      Pulse->Unref(Context);
    }
    if (Loop != nullptr) Pulse->MainloopFree(Loop);
  }

  static void OnState(pa_context* context, void* data) {
    auto* parts = static_cast<TParts*>(data);
    const pa_context_state_t state = parts->Pulse->GetState(context);
    if (state == PA_CONTEXT_READY) parts->Connected = true;
    if (!PA_CONTEXT_IS_GOOD(state) && parts->Connected && !parts->Told) {
      parts->Told = true;
      parts->Gone();
    }
  }
};

std::unique_ptr<TSoundServerWatch> TSoundServerWatch::Begin(std::function<void()> gone) {
  const TPulse* pulse = TPulse::Get();
  if (pulse == nullptr) return nullptr;
  auto parts = std::make_unique<TParts>();
  parts->Pulse = pulse;
  parts->Gone = std::move(gone);
  parts->Loop = pulse->MainloopNew();
  if (parts->Loop == nullptr) return nullptr;
  parts->Context = pulse->ContextNew(pulse->MainloopApi(parts->Loop), "Pebblon");
  if (parts->Context == nullptr) return nullptr;
  pulse->SetStateCallback(parts->Context, TParts::OnState, parts.get());
  // Never starts a server of its own: the game's output found one running.
  if (pulse->Connect(parts->Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pulse->MainloopStart(parts->Loop) < 0)
    return nullptr;
  return std::unique_ptr<TSoundServerWatch>(new TSoundServerWatch(std::move(parts)));
}

TSoundServerWatch::TSoundServerWatch(std::unique_ptr<TParts> parts) : Parts(std::move(parts)) {}

TSoundServerWatch::~TSoundServerWatch() = default;

}  // namespace pebblon
