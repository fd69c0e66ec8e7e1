// wave_mixer.h -- TWaveMix: the game's five-channel mixer (audio/soft_mixer)
// playing on an SDL audio output.
//
// SDL only opens the device and calls the mixer from its audio thread. The
// output opens on a thread of its own, so a sound server that does not
// answer holds neither the window nor the close; an output that is lost (the
// server restarted, the device unplugged) is opened again once it can be.
// While nothing sounds the output rests: no thread of the mixer's wakes.
// Nothing here waits for SDL's audio thread beyond a few field copies.
#pragma once

#include "mixer.h"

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

// The time after which a first open that has not finished is reported (one
// line on standard error) and counted as no output.
constexpr std::chrono::milliseconds OpenPatience{2000};

// Starts opening the program's audio output (SDL's usual rules:
// SDL_AUDIODRIVER, AUDIODEV) on a thread of its own and returns at once:
// false only when it has failed already. TWaveMix::Create takes the output
// over; CloseProbedOutput closes it when no mixer will follow.
bool SoundOutputAvailable();
void CloseProbedOutput();

// The mixer the sound rules get from the window: TWaveMix::Create while
// soundAvailable (SoundOutputAvailable at program start), none otherwise.
TMixerFactory WaveMixFactory(bool soundAvailable);

// The IMixer of the Linux front end. Its operations are the interface's
// (mixer.h); the clips are converted once to the output's rate, the restart
// rule is audio::TSoftMixer::Play's, and the volume is the soft mixer's own.
class TWaveMix : public IMixer {
 public:
  // The mixer with five channels (ids 0-4), deactivated, at full volume, on
  // the output SoundOutputAvailable began opening (or a new one). Never
  // waits for it.
  static std::unique_ptr<TWaveMix> Create();
  // Closes the output. An open still under way is left to finish (or not)
  // on its own thread: the close never waits for it.
  ~TWaveMix() override;
  TWaveMix(const TWaveMix&) = delete;
  TWaveMix& operator=(const TWaveMix&) = delete;

  TWaveHandle OpenWave(const void* image, size_t size, int32_t seamSamples) override;
  void FreeWave(TWaveHandle wave) override;
  void Play(int32_t channel, TWaveHandle wave) override;
  void SetActivated(bool active) override;
  bool Activated() const override;
  TOutputState State() const override;
  void SetVolume(uint16_t level) override;
  uint16_t Volume() const override;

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

  // Whether the output's thread sleeps because nothing sounds (it wakes at
  // the next Play). For tests and measurements.
  bool Resting() const;

  class TOutput;  // the output and its threads

 private:
  explicit TWaveMix(std::shared_ptr<TOutput> output);
  std::shared_ptr<TOutput> Output;
};

}  // namespace pebblon
