// sound_effects.cpp -- the five effects on the mixer, and the output volume.
#include "sound_effects.h"

#include "host.h"

#include <algorithm>

namespace pebblon {

namespace {

// The thrust clip is built around a loop of 441 samples (40 ms, one frame,
// at its 11025 Hz): a held thrust restarts it every frame, and the restart
// joins the loop where it repeats instead of cutting it.
constexpr int32_t ThrustLoopSamples = 441;

}  // namespace

uint16_t VolumeLevel(int32_t soundVolume) {
  return static_cast<uint16_t>(std::clamp(soundVolume, 0, 100) * 65535 / 100);
}

bool TSoundEffects::SoundAvailable() const {
  if (Mixer == nullptr) return false;
  const TOutputState state = Mixer->State();
  return state == TOutputState::Open || state == TOutputState::Opening;
}

void TSoundEffects::CreateMixer() {
  if (!MakeMixer || Mixer != nullptr) return;
  Mixer = MakeMixer();
  if (Mixer == nullptr) return;
  const uint32_t level = Mixer->Volume();
  SavedVolume = level | (level << 16);
}

void TSoundEffects::LoadSounds(
    const std::function<std::span<const uint8_t>(int32_t id)>& clipBytes) {
  if (Mixer == nullptr) return;
  for (int32_t id = 0; id < IMixer::ChannelCount; ++id) {
    const std::span<const uint8_t> image = clipBytes(id);
    Waves[static_cast<size_t>(id)] =
        Mixer->OpenWave(image.data(), image.size(), id == seThrust ? ThrustLoopSamples : 0);
  }
}

void TSoundEffects::ApplyVolume(int32_t soundVolume) {
  LastVolume = soundVolume;
  if (Mixer != nullptr) Mixer->SetVolume(VolumeLevel(soundVolume));
}

void TSoundEffects::SoundEffect(uint32_t id) {
  if (Mixer == nullptr || Closed || id >= static_cast<uint32_t>(IMixer::ChannelCount)) return;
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
  Mixer->SetVolume(static_cast<uint16_t>(SavedVolume & 0xffff));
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
