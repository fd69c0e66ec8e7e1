// wave_clip.h -- sound clips from RIFF WAVE images, converted once to the
// mixer's output rate. Plain C++: no toolkit, no OS header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pebblon::audio {

// The samples of a RIFF WAVE image: mono (channels averaged), -1..1.
struct TWavePcm {
  int32_t Rate = 0;  // samples per second
  std::vector<float> Samples;
};

// Reads uncompressed PCM: 8-bit unsigned or 16-bit signed, one or two
// channels, 1 Hz to 384 kHz. A "data" chunk longer than the image keeps what
// is there. False for anything else: not RIFF WAVE, another encoding, no
// "fmt " before "data", no samples.
bool ReadWavePcm(const void* image, size_t size, TWavePcm& pcm);

// `in`, sampled at fromRate, as sampled at toRate: a Kaiser-windowed sinc
// low-pass below the lower of the two Nyquist frequencies (no images of an
// 11 kHz clip above 5.5 kHz, no aliases when going down). The result has
// in.size() * toRate / fromRate samples, the first at the same instant as
// in's first; the signal is taken as silent outside `in`.
std::vector<float> Resample(const std::vector<float>& in, int32_t fromRate, int32_t toRate);

// A clip ready to mix: mono samples at the mixer's rate, 16-bit (the
// clips are 8-bit: 16 bits keep all of them at half the memory of floats).
struct TClip {
  static constexpr float Scale = 1.0f / 32768.0f;  // a sample's value of full scale
  std::vector<int16_t> Samples;
  // Nonzero for a clip that repeats itself every SeamFrames frames from its
  // start (a loop built to be restarted, like the thrust): a restart can wait
  // for the next multiple and join it without a step.
  int32_t SeamFrames = 0;
};

// The clip of a RIFF WAVE image at outputRate; seamSamples (0: none) is its
// loop length at the image's own rate. Nothing when the image is not one
// ReadWavePcm takes.
std::shared_ptr<const TClip> MakeClip(const void* image, size_t size, int32_t outputRate,
                                      int32_t seamSamples);

}  // namespace pebblon::audio
