// sound_effects.h -- the SEffects module: the sound settings, the five
// effects on the mixer, and the program's output volume.
#pragma once

#include "game_settings.h"
#include "host.h"
#include "sound_settings.h"
#include "wave_mixer.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace pebblon {

// The output level of a volume setting: SoundVolume * 65535 div 100, the
// setting first clamped to 0..100 (an edited store may hold anything).
uint16_t VolumeLevel(int32_t soundVolume);

// Sets the program's output volume from soundVolume; leaves everything alone
// while no output is open. Called at start-up right after LoadSettings and
// by the sound dialog's slider while it moves.
void ApplyVolume(int32_t soundVolume);

// The volume last given to ApplyVolume; -1 before the first call.
int32_t AppliedVolume();

// The five effects, one mixer channel each (the effect's id). Owned by the
// main window for the whole run; every call is made on its thread. Without
// an output (SoundAvailable false at start) nothing of the mixer exists and
// every call leaves the sound system alone.
class TSoundEffects {
 public:
  // soundAvailable: whether an output can still come (SoundOutputAvailable
  // at program start).
  explicit TSoundEffects(bool soundAvailable) : Available(soundAvailable) { Waves.fill(NoWave); }
  ~TSoundEffects() { TearDown(); }
  TSoundEffects(const TSoundEffects&) = delete;
  TSoundEffects& operator=(const TSoundEffects&) = delete;

  // Whether there is an output to play on now: it is open, or its first
  // open is still under way (not yet given up as not answering). False
  // without an output, after it failed and while a lost one is away.
  bool SoundAvailable() const;

  // FormCreate, before LoadSettings: the mixer, deactivated, with its five
  // channels, and SavedWaveVolume. The output opens meanwhile on its own; an
  // output that will not open leaves the game silent.
  void CreateMixer();
  // The last step of FormCreate: opens the clip of each id 0..4 in id
  // order. A clip that does not open stays silent; the others play.
  void LoadSounds(const std::function<QByteArray(int32_t)>& clipImage);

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

  const TWaveMix* Mix() const { return Mixer.get(); }

 private:
  bool Available;
  bool Closed = false;
  std::unique_ptr<TWaveMix> Mixer;
  std::array<TWaveHandle, TWaveMix::ChannelCount> Waves{};
  uint32_t SavedVolume = 0;
};

}  // namespace pebblon
