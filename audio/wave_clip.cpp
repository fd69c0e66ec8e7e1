// wave_clip.cpp -- RIFF WAVE reading and the one-time rate conversion.
#include "wave_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace pebblon::audio {

namespace {

constexpr double Pi = 3.14159265358979323846;

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The low-pass: cut off at 90 % of the lower Nyquist frequency, 12 zero
// crossings either side of the centre, Kaiser window beta 8 (about 80 dB
// down in the stop band).
constexpr double CutoffShare = 0.90;
constexpr double ZeroCrossings = 12.0;
constexpr double KaiserBeta = 8.0;
// Above this many phases the weights are computed for each sample instead
// of once per phase (only for odd pairs of rates).
constexpr int64_t MaxPhaseTable = 4096;

double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

// The kernel: cutoff in cycles per input sample, x and halfWidth in input samples.
class TKernel {
 public:
  TKernel(double cutoff, double halfWidth)
      : Cutoff(cutoff), Half(halfWidth), WindowScale(1.0 / BesselI0(KaiserBeta)) {}
  double HalfWidth() const { return Half; }
  double operator()(double x) const {
    if (std::abs(x) >= Half) return 0.0;
    const double arg = 2.0 * Cutoff * x;
    const double sinc = arg == 0.0 ? 1.0 : std::sin(Pi * arg) / (Pi * arg);
    const double u = x / Half;
    return 2.0 * Cutoff * sinc * BesselI0(KaiserBeta * std::sqrt(1.0 - u * u)) * WindowScale;
  }

 private:
  double Cutoff;
  double Half;
  double WindowScale;
};

// Taps j = 1 - reach .. reach around the input sample at or before the
// output instant, whose fraction past it is frac; scaled to sum to 1 so a
// constant level stays exactly that level whatever the phase.
void Weights(const TKernel& kernel, int32_t reach, double frac, float* out) {
  double sum = 0.0;
  std::vector<double> w(static_cast<size_t>(2 * reach));
  for (int32_t j = 1 - reach; j <= reach; ++j) {
    const double v = kernel(frac - j);
    w[static_cast<size_t>(j + reach - 1)] = v;
    sum += v;
  }
  for (size_t i = 0; i < w.size(); ++i) out[i] = static_cast<float>(sum != 0.0 ? w[i] / sum : 0.0);
}

}  // namespace

bool ReadWavePcm(const void* image, size_t size, TWavePcm& pcm) {
  const auto* bytes = static_cast<const uint8_t*>(image);
  if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
      std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return false;
  uint16_t channels = 0;
  uint16_t bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= size;) {
    const uint8_t* chunk = bytes + at;
    const size_t length = Le32(chunk + 4);
    const size_t available = std::min(length, size - at - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16 || Le16(chunk + 8) != 1) return false;  // PCM only
      channels = Le16(chunk + 10);
      rate = Le32(chunk + 12);
      bits = Le16(chunk + 22);
      if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1 || rate > 384000)
        return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;
      const size_t frameBytes = size_t{channels} * (bits / 8);
      const size_t frames = available / frameBytes;
      if (frames == 0) return false;
      pcm.Rate = static_cast<int32_t>(rate);
      pcm.Samples.assign(frames, 0.0f);
      const uint8_t* data = chunk + 8;
      for (size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (size_t c = 0; c < channels; ++c) {
          const uint8_t* s = data + i * frameBytes + c * (bits / 8);
          sum += bits == 8 ? static_cast<float>(int32_t{s[0]} - 128) / 128.0f
                           : static_cast<float>(static_cast<int16_t>(Le16(s))) / 32768.0f;
        }
        pcm.Samples[i] = sum / static_cast<float>(channels);
      }
      return true;
    }
    if (length > size) break;  // a chunk past the end: there is no "data" after it
    at += 8 + length + (length & 1);
  }
  return false;
}

std::vector<float> Resample(const std::vector<float>& in, int32_t fromRate, int32_t toRate) {
  if (fromRate <= 0 || toRate <= 0 || in.empty()) return {};
  if (fromRate == toRate) return in;
  const int64_t common = std::gcd(int64_t{fromRate}, int64_t{toRate});
  const int64_t up = toRate / common;    // output samples per `down` input samples
  const int64_t down = fromRate / common;
  const double cutoff = 0.5 * CutoffShare * std::min(1.0, static_cast<double>(toRate) / fromRate);
  const TKernel kernel(cutoff, ZeroCrossings / (2.0 * cutoff));
  const auto reach = static_cast<int32_t>(std::ceil(kernel.HalfWidth()));
  const size_t taps = static_cast<size_t>(2 * reach);

  // One row of weights per phase (the fraction of an input sample at which
  // an output sample falls), when there are not too many of them.
  std::vector<float> table;
  if (up <= MaxPhaseTable) {
    table.resize(static_cast<size_t>(up) * taps);
    for (int64_t p = 0; p < up; ++p)
      Weights(kernel, reach, static_cast<double>(p) / static_cast<double>(up),
              &table[static_cast<size_t>(p) * taps]);
  }
  std::vector<float> row(taps);

  const auto inCount = static_cast<int64_t>(in.size());
  const int64_t outCount = inCount * up / down;
  std::vector<float> out(static_cast<size_t>(outCount));
  for (int64_t n = 0; n < outCount; ++n) {
    const int64_t base = n * down / up;
    const int64_t phase = n * down % up;
    const float* w = row.data();
    if (table.empty())
      Weights(kernel, reach, static_cast<double>(phase) / static_cast<double>(up), row.data());
    else
      w = &table[static_cast<size_t>(phase) * taps];
    double sum = 0.0;
    for (int32_t j = 1 - reach; j <= reach; ++j) {
      const int64_t k = base + j;
      if (k >= 0 && k < inCount) sum += double{w[j + reach - 1]} * in[static_cast<size_t>(k)];
    }
    out[static_cast<size_t>(n)] = static_cast<float>(sum);
  }
  return out;
}

std::shared_ptr<const TClip> MakeClip(const void* image, size_t size, int32_t outputRate,
                                      int32_t seamSamples) {
  TWavePcm pcm;
  if (outputRate <= 0 || !ReadWavePcm(image, size, pcm)) return nullptr;
  auto clip = std::make_shared<TClip>();
  const std::vector<float> samples = Resample(pcm.Samples, pcm.Rate, outputRate);
  if (samples.empty()) return nullptr;
  clip->Samples.resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float scaled = std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f);
    clip->Samples[i] = static_cast<int16_t>(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);  // rounded
  }
  if (seamSamples > 0)
    clip->SeamFrames = static_cast<int32_t>(
        (int64_t{seamSamples} * outputRate + pcm.Rate / 2) / pcm.Rate);
  return clip;
}

}  // namespace pebblon::audio
