// wave_mixer.h -- TWaveMix: five channels of short clips mixed by SDL2_mixer.
//
// One mixer per program. It plays on the program's own audio output, which
// SDL opens by its usual rules (SDL_AUDIODRIVER, AUDIODEV); mixing and the
// device work run on SDL's audio thread, and nothing here ever waits for it
// beyond the few microseconds one mix step holds the mixer lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct Mix_Chunk;

namespace pebblon {

// What the opened output runs at (for tests and the measurements).
struct TOutputFormat {
  int32_t Rate = 0;           // samples per second and channel
  int32_t Channels = 0;       // 1 mono, 2 stereo
  int32_t BufferSamples = 0;  // samples per mix step: the mixer's latency step
};

// A clip opened in the mixer: converted once to the output's format.
using TWaveHandle = Mix_Chunk*;

// Whether an audio output can be opened: SDL's audio subsystem starts and a
// device opens. Asks the output itself rather than counting listed devices,
// since a sound server often plays while no device is listed. A device that
// opened stays open for the next TWaveMix::Create to take over (closing one
// waits for SDL's audio thread, 20-160 ms on a busy machine);
// CloseProbedOutput closes it when no mixer will follow.
bool SoundOutputAvailable();
void CloseProbedOutput();

// The program's own output volume, 0..65535 (never the system mixer). Acts
// only while an output is open; otherwise it leaves everything alone and
// reads as 65535.
void SetOutputVolume(uint16_t level);
uint16_t OutputVolume();

class TWaveMix {
 public:
  static constexpr int32_t ChannelCount = 5;

  // Opens the output (or takes over the one SoundOutputAvailable opened)
  // with five channels (ids 0-4), deactivated. Nothing when the output
  // cannot be opened.
  static std::unique_ptr<TWaveMix> Create();
  // Halts every channel and closes the output. Free the waves first.
  ~TWaveMix();
  TWaveMix(const TWaveMix&) = delete;
  TWaveMix& operator=(const TWaveMix&) = delete;

  // A clip from a complete RIFF WAVE image in memory; the image may go
  // away afterwards. Nothing when the image is not a wave SDL can read.
  TWaveHandle OpenWave(const void* image, size_t size);
  // Releases a clip (a playing channel stops first). Nothing for nullptr.
  void FreeWave(TWaveHandle wave);

  // Plays wave once on channel 0..4, cutting whatever that channel played;
  // the other channels play on. Dropped while deactivated, for a channel
  // out of range and for nullptr.
  void Play(int32_t channel, TWaveHandle wave);

  // Activated: plays. Deactivated: every channel stops at once and starts
  // are dropped, not queued.
  void SetActivated(bool active);
  bool Activated() const { return Active; }

  TOutputFormat Format() const { return OutputFormat; }

 private:
  explicit TWaveMix(const TOutputFormat& format) : OutputFormat(format) {}

  TOutputFormat OutputFormat;
  bool Active = false;
};

}  // namespace pebblon
