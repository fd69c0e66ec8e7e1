// mixer.h -- everything the sound rules need from a sound output.
//
// A front end implements this over its own audio output (SDL on Linux);
// tests implement it with a recording fake. The sound rules (TSoundEffects)
// own the one mixer for the whole run and make every call on the game's one
// thread; whatever mixing or device work a mixer does on threads of its own
// is its business, and no call may wait for it beyond a few field copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace pebblon {

// Where the mixer's output stands. It changes on the mixer's own threads;
// State() reads it.
enum class TOutputState : int32_t {
  Opening,       // the first open is under way
  NotAnswering,  // the first open has taken too long: silent until it finishes
  Open,          // playing
  Lost,          // it was open and went away; opened again when it can be
  Failed,        // it did not open: silent for the run
};

// A clip opened in the mixer; NoWave for none.
using TWaveHandle = int32_t;
constexpr TWaveHandle NoWave = -1;

class IMixer {
 public:
  // Channels 0..4, one per sound effect.
  static constexpr int32_t ChannelCount = 5;

  // Destroying the mixer closes its output; it never waits for an open
  // still under way.
  virtual ~IMixer() = default;

  // A clip from a complete RIFF WAVE image of size bytes; the image may go
  // away once this returns. seamSamples: the loop length, in samples at the
  // image's own rate, of a clip built to be restarted while it plays (its
  // restarts join the loop instead of cutting it), 0 for none. NoWave when
  // the image is not a wave the mixer reads.
  virtual TWaveHandle OpenWave(const void* image, size_t size, int32_t seamSamples) = 0;
  // Forgets a clip; a channel playing it plays on to its end. Nothing for NoWave.
  virtual void FreeWave(TWaveHandle wave) = 0;

  // Plays wave once on channel 0..4 from its beginning, cutting whatever
  // that channel played; the other channels play on, mixed with it. A
  // restart of a clip with a seam that still plays on that channel joins it
  // at its next seam instead, so a held thrust sounds unbroken. Dropped (not
  // queued) while deactivated, while the output is not open, for a channel
  // out of range and for NoWave.
  virtual void Play(int32_t channel, TWaveHandle wave) = 0;

  // Activated: plays. Deactivated: every channel stops at once and starts
  // are dropped. A new mixer starts deactivated.
  virtual void SetActivated(bool active) = 0;
  virtual bool Activated() const = 0;

  virtual TOutputState State() const = 0;

  // The program's own output volume, 0 (silence) .. 65535 (full); never
  // the system's mixer. Acts whatever the output's state; a new mixer
  // starts at full. A change glides over a few ms rather than clicking, and
  // a sound that is fading out never gets louder for a raised volume.
  virtual void SetVolume(uint16_t level) = 0;
  virtual uint16_t Volume() const = 0;
};

// Makes the program's one mixer. Called once, by TSoundEffects::CreateMixer
// on the game's thread while the main window is created; an empty factory
// means the program found no output at start and will have no sound.
using TMixerFactory = std::function<std::unique_ptr<IMixer>()>;

}  // namespace pebblon
