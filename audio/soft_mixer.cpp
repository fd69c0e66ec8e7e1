// soft_mixer.cpp -- the five channels mixed, glided and limited.
//
// The game's thread only leaves requests (starts, stop, reset, the volume)
// under the lock; the output's thread takes them at the start of each Mix
// and does all the mixing on its own state, so neither waits for the other
// beyond a few field copies.
#include "soft_mixer.h"

#include <algorithm>
#include <cmath>

namespace pebblon::audio {

namespace {
// Mixing happens in blocks of at most this many frames (scratch size).
constexpr int32_t MaxBlock = 1024;
}  // namespace

// At 48000 frames per second a fade takes 144 frames and GlideStep is about 0.0026, which covers
// some 63 % of a volume change in 384 frames. FadeFrames is at least 1 because AddTail divides by
// it.
TSoftMixer::TSoftMixer(int32_t rate, int32_t outputChannels)
    : OutputRate(rate),
      Channels(std::max(1, outputChannels)),
      FadeFrames(std::max(1, static_cast<int32_t>(std::lround(rate * FadeMs / 1000.0)))),
      GlideStep(static_cast<float>(1.0 - std::exp(-1000.0 / (VolumeGlideMs * rate)))),
      Limiter(rate, Ceiling),
      Gains(MaxBlock),
      Sum(MaxBlock) {
  LatencyFrames = Limiter.Latency();
}

int32_t TSoftMixer::OpenClip(const void* image, size_t size, int32_t seamSamples) {
  // Converted before the lock is taken, so Mix never waits for the resampling.
  TClipRef clip = MakeClip(image, size, OutputRate, seamSamples);
  if (clip == nullptr) return -1;
  const std::lock_guard<std::mutex> hold(Lock);
  // A freed slot is used again, so a number kept after FreeClip may later name another clip.
  for (size_t i = 0; i < Clips.size(); ++i) {
    if (Clips[i] == nullptr) {
      Clips[i] = std::move(clip);
      return static_cast<int32_t>(i);
    }
  }
  Clips.push_back(std::move(clip));
  return static_cast<int32_t>(Clips.size() - 1);
}

// Only the list's reference goes. Voices, tails and starts not yet taken hold their own, so the
// samples last until the final one lets go.
void TSoftMixer::FreeClip(int32_t clip) {
  const std::lock_guard<std::mutex> hold(Lock);
  if (clip >= 0 && static_cast<size_t>(clip) < Clips.size()) Clips[static_cast<size_t>(clip)].reset();
}

bool TSoftMixer::Play(int32_t channel, int32_t clip) {
  const std::lock_guard<std::mutex> hold(Lock);
  if (!IsActive || channel < 0 || channel >= ChannelCount || clip < 0 ||
      static_cast<size_t>(clip) >= Clips.size() || Clips[static_cast<size_t>(clip)] == nullptr)
    return false;
  // One start is kept per channel: a second Play before the next Mix replaces the first.
  Starts[static_cast<size_t>(channel)] = {Clips[static_cast<size_t>(clip)], true};
  return true;
}

void TSoftMixer::SetActive(bool active) {
  const std::lock_guard<std::mutex> hold(Lock);
  IsActive = active;
  if (active) return;
  // The request stays set even if the mixer is activated again before the next Mix. The old sounds
  // then still fade, while starts made after the activation play.
  StopRequested = true;
  Starts = {};
}

bool TSoftMixer::Active() const {
  const std::lock_guard<std::mutex> hold(Lock);
  return IsActive;
}

void TSoftMixer::SetVolume(uint16_t level) {
  const std::lock_guard<std::mutex> hold(Lock);
  Level = level;
}

uint16_t TSoftMixer::Volume() const {
  const std::lock_guard<std::mutex> hold(Lock);
  return Level;
}

// A reset clears every voice, so a stop still waiting has nothing left to do. The volume and the
// active state stay as they are.
void TSoftMixer::Reset() {
  const std::lock_guard<std::mutex> hold(Lock);
  ResetRequested = true;
  StopRequested = false;
  Starts = {};
}

void TSoftMixer::TakeRequests(std::array<TStart, ChannelCount>& starts, bool& stop, bool& reset,
                              float& target) {
  const std::lock_guard<std::mutex> hold(Lock);
  starts = std::move(Starts);
  // Needed after the move: moving empties the clip references but leaves Pending as it was.
  Starts = {};
  stop = StopRequested;
  reset = ResetRequested;
  StopRequested = false;
  ResetRequested = false;
  target = static_cast<float>(Level) / 65535.0f;
}

// Hands the voice to the channel's tail at its present position and gain, which frees the channel
// for a new start. A channel without a voice keeps a tail that is still fading.
void TSoftMixer::Cut(int32_t channel) {
  TVoice& voice = Voices[static_cast<size_t>(channel)];
  if (voice.Clip == nullptr) return;
  Tails[static_cast<size_t>(channel)] = {std::move(voice.Clip), voice.Position, FadeFrames, Gain};
  voice = {};
}

void TSoftMixer::Start(int32_t channel, TClipRef clip) {
  TVoice& voice = Voices[static_cast<size_t>(channel)];
  // Clips are compared by object, so the same sound opened twice counts as two clips and is cut.
  if (voice.Clip == clip && clip->SeamFrames > 0) {
    // The same loop again: join it at its next seam, or at its end if that
    // comes first, where its first sample follows on without a step.
    if (voice.RestartAt < 0) {
      const int64_t seam = clip->SeamFrames;
      // Rounds up to a multiple of the seam: with a seam of 1000, position 2300 gives 3000, and
      // 3000 stays 3000. In a clip of 2800 samples the restart falls at 2800. Further starts
      // change nothing while one is pending.
      const int64_t next = (voice.Position + seam - 1) / seam * seam;
      voice.RestartAt = std::min<int64_t>(next, static_cast<int64_t>(clip->Samples.size()));
    }
    return;
  }
  Cut(channel);
  voice = {std::move(clip), 0, -1};
}

// Adds the voice in runs that end at the restart point, the clip's end or the block's end. With
// 1024 frames wanted, position 2300 and a restart at 3000, it adds 700 samples and then 324 from
// the clip's beginning.
void TSoftMixer::AddVoice(TVoice& voice, float* sum, int32_t frames) {
  const std::vector<int16_t>& samples = voice.Clip->Samples;
  const auto size = static_cast<int64_t>(samples.size());
  int32_t done = 0;
  while (done < frames) {
    if (voice.RestartAt >= 0 && voice.Position >= voice.RestartAt) {
      voice.Position = 0;
      voice.RestartAt = -1;
    }
    const int64_t end = voice.RestartAt >= 0 ? voice.RestartAt : size;
    if (voice.Position >= end) break;
    const auto n = static_cast<int32_t>(std::min<int64_t>(frames - done, end - voice.Position));
    const int16_t* from = samples.data() + voice.Position;
    for (int32_t i = 0; i < n; ++i) sum[done + i] += static_cast<float>(from[i]) * TClip::Scale;
    done += n;
    voice.Position += n;
  }
  // A pending restart keeps a voice alive at the clip's end, so the next block can begin it again.
  if (voice.RestartAt < 0 && voice.Position >= size) voice = {};
}

void TSoftMixer::AddTail(TTail& tail, const float* gains, float* sum, int32_t frames) {
  const std::vector<int16_t>& samples = tail.Clip->Samples;
  const auto size = static_cast<int64_t>(samples.size());
  for (int32_t i = 0; i < frames && tail.FadeLeft > 0 && tail.Position < size; ++i) {
    // The cap only falls: a lowered volume still quiets the tail, a raised one does not lift it.
    tail.GainCap = std::min(tail.GainCap, gains[i]);
    // Falls in a straight line from 1 at the first sample to 1 / FadeFrames at the last.
    const float fade = static_cast<float>(tail.FadeLeft) / static_cast<float>(FadeFrames);
    sum[i] += static_cast<float>(samples[static_cast<size_t>(tail.Position)]) * TClip::Scale * fade * tail.GainCap;
    --tail.FadeLeft;
    ++tail.Position;
  }
  if (tail.FadeLeft == 0 || tail.Position >= size) tail = {};
}

// Finished voices and tails are reset to an empty clip, which is what this tests. It reads the
// output thread's state without the lock and does not see sound still in the limiter's delay line,
// so callers ask Limiter.Idle() as well.
bool TSoftMixer::Sounding() const {
  return std::any_of(Voices.begin(), Voices.end(), [](const TVoice& v) { return v.Clip != nullptr; }) ||
         std::any_of(Tails.begin(), Tails.end(), [](const TTail& t) { return t.Clip != nullptr; });
}

void TSoftMixer::Mix(int16_t* out, int32_t frames) {
  std::array<TStart, ChannelCount> starts;
  bool stop = false;
  bool reset = false;
  float target = 1.0f;
  TakeRequests(starts, stop, reset, target);
  if (reset) {
    Voices = {};
    Tails = {};
    Limiter.Reset();
    Gain = target;
  }
  // A volume set while nothing sounds holds from the next sound's first
  // sample on: nobody hears it change.
  if (!Sounding() && Limiter.Idle()) Gain = target;
  // Stops go before starts, or a sound started after a new activation would be cut at once.
  if (stop)
    for (int32_t channel = 0; channel < ChannelCount; ++channel) Cut(channel);
  for (int32_t channel = 0; channel < ChannelCount; ++channel) {
    TStart& start = starts[static_cast<size_t>(channel)];
    if (start.Pending) Start(channel, std::move(start.Clip));
  }

  while (frames > 0) {
    const int32_t n = std::min(frames, MaxBlock);
    // Asked again for each block, so a long call turns to plain zeros once the last sound and the
    // limiter's delay have run out.
    if (!Sounding() && Limiter.Idle()) {
      // Silence: the volume may jump to its setting, nobody hears it.
      Gain = target;
      Limiter.SkipSilence(n);
      std::fill(out, out + static_cast<ptrdiff_t>(n) * Channels, int16_t{0});
    } else {
      if (Gain == target) {
        std::fill(Gains.begin(), Gains.begin() + n, Gain);
      } else {
        for (int32_t i = 0; i < n; ++i) {
          Gain += (target - Gain) * GlideStep;
          // The glide covers a share of the remaining way each frame, so it is snapped to the
          // target at the end; the test for equality above depends on that.
          if (std::abs(target - Gain) < 1e-6f) Gain = target;
          Gains[static_cast<size_t>(i)] = Gain;
        }
      }
      std::fill(Sum.begin(), Sum.begin() + n, 0.0f);
      for (TVoice& voice : Voices)
        if (voice.Clip != nullptr) AddVoice(voice, Sum.data(), n);
      // The volume is applied before the tails are added, because AddTail uses its own capped
      // gain.
      for (int32_t i = 0; i < n; ++i) Sum[static_cast<size_t>(i)] *= Gains[static_cast<size_t>(i)];
      for (TTail& tail : Tails)
        if (tail.Clip != nullptr) AddTail(tail, Gains.data(), Sum.data(), n);
      Limiter.Process(Sum.data(), n);
      for (int32_t i = 0; i < n; ++i) {
        // The limiter's ceiling of 0.891 comes to about 29196 here, well inside the 16-bit range.
        const float scaled = std::clamp(Sum[static_cast<size_t>(i)] * 32768.0f, -32767.0f, 32767.0f);
        const auto sample = static_cast<int16_t>(std::lrint(scaled));
        for (int32_t c = 0; c < Channels; ++c) out[static_cast<ptrdiff_t>(i) * Channels + c] = sample;
      }
    }
    out += static_cast<ptrdiff_t>(n) * Channels;
    frames -= n;
  }
}

}  // namespace pebblon::audio
