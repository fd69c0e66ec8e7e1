// wave_mixer.h -- TWaveMix: the game's five-channel mixer (audio/soft_mixer)
// playing on one WinMM waveOut stream.
//
// A feeder thread of the mixer's own opens the stream on the wave mapper,
// keeps a few short buffers queued and refills each as the device hands it
// back (the stream's callback event wakes it; no waveOut call is ever made
// from a waveOut callback). It also sets the device volume and puts the one
// found at the start back at the close. The game's thread only leaves
// requests: nothing here waits for the feeder beyond a few field copies,
// except the close, which gives it a short while to put the volume back.
#pragma once

#include "mixer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pebblon {

// The stream's format and buffering (the mixer converts every clip to it).
inline constexpr int32_t WaveOutRate = 44100;
inline constexpr int32_t WaveOutChannels = 2;
inline constexpr int32_t WaveOutBuffers = 6;
inline constexpr int32_t WaveOutBufferFrames = 512;  // 11.6 ms: a start lands within its frame

// Whether the system reports a wave output device (waveOutGetNumDevs() > 0).
bool SoundOutputAvailable();

// TWaveMix::Create while soundAvailable (SoundOutputAvailable at program
// start), an empty factory otherwise.
TMixerFactory WaveMixFactory(bool soundAvailable);

// The device volume of a level: the same 16-bit level on the left (low
// word) and the right (high word) channel.
constexpr uint32_t StereoVolume(uint16_t level) {
  return static_cast<uint32_t>(level) | (static_cast<uint32_t>(level) << 16);
}

class TWaveMix final : public IMixer {
 public:
  // Five channels, deactivated, at the device volume found now; the stream
  // opens on the feeder thread meanwhile.
  static std::unique_ptr<TWaveMix> Create();
  // Puts the device volume found at the start back and closes the stream.
  // Waits at most ClosePatience for the feeder (one that hangs in the
  // system's open is left to end on its own).
  ~TWaveMix() override;
  TWaveMix(const TWaveMix&) = delete;
  TWaveMix& operator=(const TWaveMix&) = delete;

  static constexpr std::chrono::milliseconds ClosePatience{2000};

  TWaveHandle OpenWave(const void* image, size_t size, int32_t seamSamples) override;
  void FreeWave(TWaveHandle wave) override;
  void Play(int32_t channel, TWaveHandle wave) override;
  void SetActivated(bool active) override;
  bool Activated() const override;
  TOutputState State() const override;
  // The device's wave volume (waveOutSetVolume: the level on both
  // channels), set by the feeder thread at once; a raise while deactivated
  // waits until what was queued before has played (a few hundred ms), so
  // that it never sounds louder.
  void SetVolume(uint16_t level) override;
  // The level last set; before that, the left channel of the volume found
  // at the start.
  uint16_t Volume() const override;

  // The device volume found at the start (left in the low word, right in
  // the high word), which the close puts back.
  uint32_t SavedWaveVolume() const;

  // For tests and measurements: waits until the first open has finished, or
  // limit passes, and gives the state then; the frames the device has played.
  TOutputState WaitWhileOpening(std::chrono::milliseconds limit) const;
  int64_t FramesPlayed() const;
  // The volume the device reported after the feeder last changed it (0
  // before any change).
  uint32_t DeviceWaveVolume() const;

  class TOutput;  // the stream and its feeder thread

 private:
  TWaveMix();
  std::shared_ptr<TOutput> Output;
};

}  // namespace pebblon
