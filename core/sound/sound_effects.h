// sound_effects.h -- the five sound effects on the mixer, and the program's
// output volume: which clip plays on which channel, when nothing plays, and
// what the volume setting and the close do to the output.
#pragma once

#include "mixer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>

namespace pebblon {

// The output level of a volume setting: SoundVolume * 65535 div 100, the
// setting first clamped to 0..100 (an edited store may hold anything).
uint16_t VolumeLevel(int32_t soundVolume);

// The five effects, one mixer channel each (the effect's id). Owned by the
// main window for the whole run; every call is made on its thread. Without
// an output (an empty factory) nothing of the mixer exists and every call
// leaves the sound system alone.
class TSoundEffects {
 public:
  // createMixer: the front end's mixer, called once by CreateMixer; empty
  // when the program found no output at start (then there is never sound).
  explicit TSoundEffects(TMixerFactory createMixer) : MakeMixer(std::move(createMixer)) {
    Waves.fill(NoWave);
  }
  ~TSoundEffects() { TearDown(); }
  TSoundEffects(const TSoundEffects&) = delete;
  TSoundEffects& operator=(const TSoundEffects&) = delete;

  // Whether there is an output to play on now: it is open, or its first
  // open is still under way (not yet given up as not answering). False
  // without an output, after it failed and while a lost one is away.
  bool SoundAvailable() const;

  // FormCreate, before the settings are read: the mixer, deactivated, with
  // its five channels, and SavedWaveVolume. The output opens meanwhile on
  // its own; an output that will not open leaves the game silent.
  void CreateMixer();
  // The last step of FormCreate: opens the clip of each id 0..4 in id
  // order. clipBytes(id) gives the clip's complete RIFF WAVE image; the
  // bytes need only last until the next call. A clip that does not open
  // stays silent; the others play.
  void LoadSounds(const std::function<std::span<const uint8_t>(int32_t id)>& clipBytes);

  // Sets the output volume from soundVolume (percent: VolumeLevel); leaves
  // the sound system alone while there is no mixer. Called by FormCreate
  // with the volume just read from the store, and by the sound dialog's
  // slider while it moves.
  void ApplyVolume(int32_t soundVolume);
  // The volume last given to ApplyVolume; -1 before the first call.
  int32_t AppliedVolume() const { return LastVolume; }

  // Plays effect id once on channel id, cutting that channel (a held
  // thrust's restarts join its clip's loop seamlessly). Nothing when there
  // is no mixer, while deactivated, after the close, or for an id above 4.
  void SoundEffect(uint32_t id);
  // Application focus: plays while active; in the background every effect
  // stops and new ones are dropped.
  void SetActivated(bool active);
  // Activated, on an output that has not failed (a failed one counts as none).
  bool Activated() const {
    return Mixer != nullptr && Mixer->State() != TOutputState::Failed && Mixer->Activated();
  }

  // The output volume found when the mixer was set up (the stereo format:
  // left in the low 16 bits, right in the high 16 bits), and its restore,
  // which FormCloseQuery does before SaveSettings. The restore silences the
  // effects first and for good: the game is closing, and nothing may sound
  // louder for the volume put back.
  uint32_t SavedWaveVolume() const { return SavedVolume; }
  void RestoreVolume();

  // FormDestroy: frees the waves of ids 3, 2, 1, 0 and 4, then the mixer.
  // Runs once; the destructor calls it too.
  void TearDown();

 private:
  TMixerFactory MakeMixer;
  bool Closed = false;
  int32_t LastVolume = -1;
  std::unique_ptr<IMixer> Mixer;
  std::array<TWaveHandle, IMixer::ChannelCount> Waves{};
  uint32_t SavedVolume = 0;
};

}  // namespace pebblon
