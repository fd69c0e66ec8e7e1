// output_rest.h -- lets a sound output's thread sleep while the mixer has
// nothing to play: the thread that asks for samples waits before its next
// mix step until a sound starts, instead of mixing silence many times a
// second. Plain C++, so that the rule is tested without a sound card.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pebblon {

class TOutputRest {
 public:
  // ---- The output's thread, around each mix step.

  // Waits while the output is at rest: the last step ended silent (the
  // mixer's Silent()) and nothing has started since. Returns at once
  // otherwise, and always once released. The ticket goes to Mixed.
  uint64_t AwaitSound();
  // After the step that began with `ticket`: whether it left the mixer
  // silent. A start that came during the step keeps the output awake.
  void Mixed(uint64_t ticket, bool silent);

  // ---- The game's thread.

  // A sound was started: the output wakes (only a lock's few field copies).
  void Started();

  // ---- Whoever closes the output.

  // No more waits: a resting thread returns at once, and so do all later
  // ones (a device that closes must not find its thread asleep here).
  void Release();
  // Waits allowed again (a new device); it starts awake.
  void Rearm();

  // Whether the output's thread is asleep here now. For tests and measurements.
  bool Resting() const;

 private:
  mutable std::mutex Lock;
  std::condition_variable Wake;
  uint64_t Starts = 0;       // sounds started so far
  uint64_t SilentSince = 0;  // the starts counted when a step ended silent
  bool EndedSilent = false;
  bool Released = false;
  bool Asleep = false;
};

}  // namespace pebblon
