// sound_effects.cpp -- the five effects on the mixer, and the output volume.
#include "sound_effects.h"

#include <algorithm>

namespace pebblon {

namespace {

int32_t LastVolume = -1;

// The thrust clip is built around a loop of 441 samples (40 ms, one frame,
// at its 11025 Hz): a held thrust restarts it every frame, and the restart
// joins the loop where it repeats instead of cutting it.
constexpr int32_t ThrustLoopSamples = 441;

}  // namespace

uint16_t VolumeLevel(int32_t soundVolume) {
  return static_cast<uint16_t>(std::clamp(soundVolume, 0, 100) * 65535 / 100);
}

void ApplyVolume(int32_t soundVolume) {
  LastVolume = soundVolume;
  SetOutputVolume(VolumeLevel(soundVolume));
}

int32_t AppliedVolume() { return LastVolume; }

bool TSoundEffects::SoundAvailable() const {
  if (Mixer == nullptr) return false;
  const TOutputState state = Mixer->State();
  return state == TOutputState::Open || state == TOutputState::Opening;
}

void TSoundEffects::CreateMixer() {
  if (!Available || Mixer != nullptr) return;
  Mixer = TWaveMix::Create();
  const uint32_t level = OutputVolume();
  SavedVolume = level | (level << 16);
}

void TSoundEffects::LoadSounds(const std::function<QByteArray(int32_t)>& clipImage) {
  if (Mixer == nullptr) return;
  for (int32_t id = 0; id < TWaveMix::ChannelCount; ++id) {
    const QByteArray image = clipImage(id);
    Waves[static_cast<size_t>(id)] =
        Mixer->OpenWave(image.constData(), static_cast<size_t>(image.size()),
                        id == seThrust ? ThrustLoopSamples : 0);
  }
}

void TSoundEffects::SoundEffect(uint32_t id) {
  if (Mixer == nullptr || Closed || id >= static_cast<uint32_t>(TWaveMix::ChannelCount)) return;
  const auto channel = static_cast<int32_t>(id);
  Mixer->Play(channel, Waves[id]);
}

void TSoundEffects::SetActivated(bool active) {
  if (Mixer != nullptr && !Closed) Mixer->SetActivated(active);
}

void TSoundEffects::RestoreVolume() {
  if (Mixer == nullptr) return;
  // Whatever plays fades out at the game's volume (the mixer never lets a
  // fading sound get louder), and nothing starts after it.
  Closed = true;
  Mixer->SetActivated(false);
  SetOutputVolume(static_cast<uint16_t>(SavedVolume & 0xffff));
}

void TSoundEffects::TearDown() {
  if (Mixer == nullptr) return;
  for (const size_t id : {3, 2, 1, 0, 4}) {
    Mixer->FreeWave(Waves[id]);
    Waves[id] = NoWave;
  }
  Mixer.reset();
}

}  // namespace pebblon
