// sound_server_watch.h -- notices that the PulseAudio server went away while
// the game's output rests. A resting output writes nothing, so SDL, which
// finds a lost server only in its writes, would not notice until the next
// sound; this connection of its own sleeps until the server hangs up.
#pragma once

#include <functional>
#include <memory>

namespace pebblon {

class TSoundServerWatch {
 public:
  // Connects to the server SDL's pulseaudio driver uses (the same rules:
  // PULSE_SERVER, the user's runtime folder) without waiting for it; `gone`
  // is called once, on the watch's own thread, when a connection that was
  // made breaks. A connection that cannot be made watches nothing. Null
  // when the watch cannot even start.
  static std::unique_ptr<TSoundServerWatch> Begin(std::function<void()> gone);
  ~TSoundServerWatch();
  TSoundServerWatch(const TSoundServerWatch&) = delete;
  TSoundServerWatch& operator=(const TSoundServerWatch&) = delete;

  struct TParts;

 private:
  explicit TSoundServerWatch(std::unique_ptr<TParts> parts);
  std::unique_ptr<TParts> Parts;
};

}  // namespace pebblon
