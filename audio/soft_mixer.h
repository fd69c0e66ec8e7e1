// soft_mixer.h -- the game's five-channel software mixer: the clips, one
// voice per channel with the restart rule, activation, the program's own
// volume and a limiter. Plain C++: no toolkit, no OS header; a front end
// opens an output stream and calls Mix from it.
#pragma once

#include "peak_limiter.h"
#include "wave_clip.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pebblon::audio {

class TSoftMixer {
 public:
  static constexpr int32_t ChannelCount = 5;
  // The loudest sample that leaves the mixer, of full scale (-1 dBFS): the
  // limiter holds overlapping effects under it; one effect alone passes as
  // it is.
  static constexpr float Ceiling = 0.891f;
  // A cut sound fades out over this long instead of stopping with a click.
  static constexpr double FadeMs = 3.0;
  // The time constant of the volume's glide to a new setting.
  static constexpr double VolumeGlideMs = 8.0;

  // rate: output frames per second; outputChannels: interleaved channels
  // Mix writes, each the same mono mix. Created inactive, at full volume.
  TSoftMixer(int32_t rate, int32_t outputChannels);
  TSoftMixer(const TSoftMixer&) = delete;
  TSoftMixer& operator=(const TSoftMixer&) = delete;

  int32_t Rate() const { return OutputRate; }
  int32_t OutputChannels() const { return Channels; }
  // Frames from a start to its first sample in Mix's output (the limiter's look-ahead).
  int32_t Latency() const { return LatencyFrames; }

  // ---- Called by the game's thread.

  // Converts a RIFF WAVE image (see ReadWavePcm) once to the output rate and
  // keeps it; the image may go away afterwards. seamSamples: the loop length
  // at the image's rate of a clip built to be restarted while it plays (0:
  // none). -1 when the image is not a wave.
  int32_t OpenClip(const void* image, size_t size, int32_t seamSamples = 0);
  // Forgets a clip; a channel that plays it plays on to its end.
  void FreeClip(int32_t clip);

  // Plays clip once on channel 0..4 from the next Mix on; the other channels
  // play on. On a channel that plays something, the start cuts it (a short
  // fade), except a restart of a clip with a seam that is playing on that
  // channel: it waits for the clip's next seam (or its end), so a clip
  // restarted faster than it lasts sounds unbroken. Dropped while inactive,
  // for a channel out of range and for an unknown clip; false then.
  bool Play(int32_t channel, int32_t clip);
  // Inactive: every channel fades out at once and starts are dropped, not
  // kept for later.
  void SetActive(bool active);
  bool Active() const;
  // The program's volume, 0..65535 (linear); the output glides to it. A
  // sound that is fading out never gets louder for a raised volume.
  void SetVolume(uint16_t level);
  uint16_t Volume() const;
  // Silences everything at once, without a fade: for a new output stream
  // that starts from silence, so that nothing from before plays late.
  void Reset();

  // ---- Called by the output's thread.

  // Writes `frames` frames of 16-bit samples (OutputChannels() interleaved)
  // to out. Never waits for the game's thread beyond a few field copies.
  void Mix(int16_t* out, int32_t frames);
  // Whether the last Mix ended in silence: nothing sounds, no fade-out and
  // no limiter tail left. Mix then writes zeros until a start comes, so an
  // output may rest instead of calling it.
  bool Silent() const { return !Sounding() && Limiter.Idle(); }

 private:
  using TClipRef = std::shared_ptr<const TClip>;
  struct TVoice {
    TClipRef Clip;
    int64_t Position = 0;
    int64_t RestartAt = -1;  // a pending seam restart, in clip frames
  };
  struct TTail {  // a cut voice fading out
    TClipRef Clip;
    int64_t Position = 0;
    int32_t FadeLeft = 0;
    float GainCap = 0.0f;  // never louder than at the cut
  };
  struct TStart {
    TClipRef Clip;
    bool Pending = false;
  };

  void TakeRequests(std::array<TStart, ChannelCount>& starts, bool& stop, bool& reset,
                    float& target);
  void Start(int32_t channel, TClipRef clip);
  void Cut(int32_t channel);
  void AddVoice(TVoice& voice, float* sum, int32_t frames);
  void AddTail(TTail& tail, const float* gains, float* sum, int32_t frames);
  bool Sounding() const;

  const int32_t OutputRate;
  const int32_t Channels;
  const int32_t FadeFrames;
  const float GlideStep;
  int32_t LatencyFrames;

  // Shared between the two threads, under Lock.
  mutable std::mutex Lock;
  std::vector<TClipRef> Clips;
  std::array<TStart, ChannelCount> Starts{};
  bool IsActive = false;
  bool StopRequested = false;
  bool ResetRequested = false;
  uint16_t Level = 65535;

  // The output thread's own.
  std::array<TVoice, ChannelCount> Voices{};
  std::array<TTail, ChannelCount> Tails{};
  float Gain = 1.0f;
  TPeakLimiter Limiter;
  std::vector<float> Gains;
  std::vector<float> Sum;
};

}  // namespace pebblon::audio
