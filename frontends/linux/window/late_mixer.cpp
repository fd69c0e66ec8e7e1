// late_mixer.cpp -- TLateMixer: the program's mixer, made once the window is up.
#include "late_mixer.h"

#include <utility>

namespace pebblon {

TLateMixer::TLateMixer(TMixerFactory makeReal) : MakeReal(std::move(makeReal)) {}

TLateMixer::~TLateMixer() = default;

// Handles are indices into Clips, and entries are never erased, so a handle keeps its meaning for
// the mixer's lifetime. The pointer is only good until the next OpenWave, which may move the
// vector's storage. Negative, too large and freed handles give null.
TLateMixer::TClip* TLateMixer::Clip(TWaveHandle wave) {
  if (wave < 0 || static_cast<size_t>(wave) >= Clips.size()) return nullptr;
  TClip& clip = Clips[static_cast<size_t>(wave)];
  return clip.Open ? &clip : nullptr;
}

void TLateMixer::Start() {
  if (!MakeReal) return;
  // The member is emptied before the call, so a second Start returns at the check above, even when
  // the factory yields no mixer.
  const TMixerFactory make = std::move(MakeReal);
  MakeReal = nullptr;
  Real = make();
  if (Real == nullptr) return;
  Real->SetVolume(Level);
  Real->SetActivated(Active);
  for (TClip& clip : Clips) {
    // A freed clip is skipped but keeps its slot: with clip 0 freed, clip 1 must still be found at
    // index 1.
    if (!clip.Open) continue;
    clip.Real = Real->OpenWave(clip.Image.data(), clip.Image.size(), clip.SeamSamples);
    clip.Image = {};
  }
}

TWaveHandle TLateMixer::OpenWave(const void* image, size_t size, int32_t seamSamples) {
  TClip clip;
  clip.SeamSamples = seamSamples;
  if (Real != nullptr) {
    clip.Real = Real->OpenWave(image, size, seamSamples);
    // A clip the real mixer refuses takes up no slot.
    if (clip.Real == NoWave) return NoWave;
  } else {
    // Until Start the bytes are copied, so the caller's buffer need not last beyond this call.
    if (image == nullptr || size == 0) return NoWave;
    const auto* bytes = static_cast<const uint8_t*>(image);
    clip.Image.assign(bytes, bytes + size);
  }
  Clips.push_back(std::move(clip));
  return static_cast<TWaveHandle>(Clips.size() - 1);
}

void TLateMixer::FreeWave(TWaveHandle wave) {
  TClip* clip = Clip(wave);
  if (clip == nullptr) return;
  if (Real != nullptr) Real->FreeWave(clip->Real);
  // Only marked as closed; freeing the same handle again then stops at the null check.
  clip->Open = false;
  clip->Image = {};
}

void TLateMixer::Play(int32_t channel, TWaveHandle wave) {
  // Before Start there is no output yet: dropped, as by an output still opening.
  const TClip* clip = Clip(wave);
  if (Real != nullptr && clip != nullptr) Real->Play(channel, clip->Real);
}

void TLateMixer::SetActivated(bool active) {
  Active = active;
  if (Real != nullptr) Real->SetActivated(active);
}

bool TLateMixer::Activated() const { return Real != nullptr ? Real->Activated() : Active; }

TOutputState TLateMixer::State() const {
  // This also stays Opening when Start's factory returned null.
  return Real != nullptr ? Real->State() : TOutputState::Opening;
}

void TLateMixer::SetVolume(uint16_t level) {
  Level = level;
  if (Real != nullptr) Real->SetVolume(level);
}

uint16_t TLateMixer::Volume() const { return Real != nullptr ? Real->Volume() : Level; }

}  // namespace pebblon
