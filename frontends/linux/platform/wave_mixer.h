// wave_mixer.h -- TWaveMix: the game's five-channel mixer (audio/soft_mixer)
// playing on an SDL audio output.
//
// SDL only opens the device and calls the mixer from its audio thread. The
// output opens on a thread of its own, so a sound server that does not
// answer holds neither the window nor the close; an output that is lost (the
// server restarted, the device unplugged) is opened again once it can be.
// Nothing here waits for SDL's audio thread beyond a few field copies.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pebblon {

namespace audio {
class TSoftMixer;
}

// What the output runs at (SDL converts to the device, so it never varies).
struct TOutputFormat {
  int32_t Rate = 0;           // samples per second and channel
  int32_t Channels = 0;       // 1 mono, 2 stereo
  int32_t BufferSamples = 0;  // samples per mix step: the mixer's latency step
};

enum class TOutputState : int32_t {
  Opening,       // the first open is under way
  NotAnswering,  // it has taken over OpenPatience: silent until it finishes
  Open,          // playing
  Lost,          // it was open and went away; opened again when it can be
  Failed,        // it did not open: silent for the run
};

// The time after which a first open that has not finished is reported (one
// line on standard error) and counted as no output.
constexpr std::chrono::milliseconds OpenPatience{2000};

// Starts opening the program's audio output (SDL's usual rules:
// SDL_AUDIODRIVER, AUDIODEV) on a thread of its own and returns at once:
// false only when it has failed already. TWaveMix::Create takes the output
// over; CloseProbedOutput closes it when no mixer will follow.
bool SoundOutputAvailable();
void CloseProbedOutput();

// The program's own output volume, 0..65535 (never the system mixer). Acts
// while a mixer exists, whatever its output's state; otherwise it leaves
// everything alone and reads as 65535.
void SetOutputVolume(uint16_t level);
uint16_t OutputVolume();

// A clip opened in the mixer; NoWave for none.
using TWaveHandle = int32_t;
constexpr TWaveHandle NoWave = -1;

class TWaveMix {
 public:
  static constexpr int32_t ChannelCount = 5;

  // The mixer with five channels (ids 0-4), deactivated, on the output
  // SoundOutputAvailable began opening (or a new one). Never waits for it.
  static std::unique_ptr<TWaveMix> Create();
  // Closes the output. An open still under way is left to finish (or not)
  // on its own thread: the close never waits for it.
  ~TWaveMix();
  TWaveMix(const TWaveMix&) = delete;
  TWaveMix& operator=(const TWaveMix&) = delete;

  // A clip from a complete RIFF WAVE image in memory, converted once to the
  // output's rate; the image may go away afterwards. seamSamples: the loop
  // length (at the image's rate) of a clip built to be restarted while it
  // plays, 0 for none. NoWave when the image is not a wave the mixer reads.
  TWaveHandle OpenWave(const void* image, size_t size, int32_t seamSamples = 0);
  // Forgets a clip (a channel playing it plays on to its end). Nothing for NoWave.
  void FreeWave(TWaveHandle wave);

  // Plays wave once on channel 0..4 (the restart rule: audio::TSoftMixer::
  // Play). Dropped while deactivated, while the output is not open, for a
  // channel out of range and for NoWave.
  void Play(int32_t channel, TWaveHandle wave);

  // Activated: plays. Deactivated: every channel stops at once and starts
  // are dropped, not queued.
  void SetActivated(bool active);
  bool Activated() const;

  TOutputState State() const;
  // Waits until the output has opened or failed, or `limit` passes; the
  // state then. For tests and measurements.
  TOutputState WaitWhileOpening(std::chrono::milliseconds limit) const;

  TOutputFormat Format() const;
  // Frames from a start to its first sample in the mixed output.
  int32_t MixLatencyFrames() const;

  // Called on the audio thread after each mix step with what was mixed
  // (interleaved frames); nullptr for none. For measurements.
  using TMixObserver = void (*)(const int16_t* out, int32_t frames);
  void SetMixObserver(TMixObserver observer);

  class TOutput;  // the output and its threads

 private:
  explicit TWaveMix(std::shared_ptr<TOutput> output);
  std::shared_ptr<TOutput> Output;
};

}  // namespace pebblon
