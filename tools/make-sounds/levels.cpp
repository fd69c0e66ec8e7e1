// levels.cpp -- how loud a clip is: its peak and its A-weighted loudest 100 ms
//
// The A-weighting is applied in the frequency domain, to the whole clip at
// once: its exact IEC 61672 curve (0 dB at 1 kHz), with no bilinear warping
// near the low rates of the clips. Then a 100 ms window slides over the
// weighted signal one sample at a time.
#include "levels.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace pebblon::sounds {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The A-curve as a power gain (0 dB at 1 kHz).
double APowerGain(double f) {
  const double f2 = f * f;
  const double ra = (12194.0 * 12194.0 * f2 * f2) /
                    ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
                     (f2 + 12194.0 * 12194.0));
  const double gain = ra * std::pow(10.0, 2.0 / 20.0);
  return gain * gain;
}

// In-place radix-2 transform; x.size() is a power of two.
void Transform(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * Pi / static_cast<double>(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1.0;
      for (size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> a = x[start + k];
        const std::complex<double> b = x[start + k + length / 2] * w;
        x[start + k] = a + b;
        x[start + k + length / 2] = a - b;
        w *= step;
      }
    }
  }
}

}  // namespace

TLevels MeasureLevels(const std::vector<double>& signal, int32_t rate) {
  TLevels levels;
  for (double v : signal) levels.Peak = std::max(levels.Peak, std::abs(v));
  if (signal.empty() || rate <= 0) return levels;

  // Half a second of silence either side takes the filter's ringing, which
  // would otherwise wrap round.
  const size_t margin = static_cast<size_t>(rate) / 2;
  size_t padded = 1;
  while (padded < signal.size() + 2 * margin) padded <<= 1;
  std::vector<std::complex<double>> x(padded);
  std::copy(signal.begin(), signal.end(), x.begin() + static_cast<std::ptrdiff_t>(margin));
  Transform(x);
  for (size_t k = 0; k < padded; ++k) {
    const size_t bin = std::min(k, padded - k);  // the negative frequencies mirror the positive
    const double frequency = static_cast<double>(bin) * rate / static_cast<double>(padded);
    x[k] *= bin == 0 ? 0.0 : std::sqrt(APowerGain(frequency));
  }
  // The inverse transform, through the forward one on the conjugate.
  for (auto& v : x) v = std::conj(v);
  Transform(x);
  std::vector<double> weighted(padded);
  for (size_t i = 0; i < padded; ++i) weighted[i] = x[i].real() / static_cast<double>(padded);

  const size_t window = std::min(signal.size(), static_cast<size_t>(std::lround(0.1 * rate)));
  double sum = 0.0, loudest = 0.0;
  for (size_t i = 0; i < padded; ++i) {
    sum += weighted[i] * weighted[i];
    if (i >= window) sum -= weighted[i - window] * weighted[i - window];
    loudest = std::max(loudest, sum);
  }
  loudest /= static_cast<double>(window);
  if (loudest > 0.0) levels.LoudestDb = 10.0 * std::log10(loudest);
  return levels;
}

std::vector<double> MixedAtOnce(const std::vector<TRatedSignal>& clips, int32_t rate) {
  std::vector<double> mix;
  for (const TRatedSignal& clip : clips) {
    if (clip.Signal.empty() || clip.Rate <= 0 || rate <= 0) continue;
    const double step = static_cast<double>(clip.Rate) / rate;  // clip samples per mix sample
    const auto length = static_cast<size_t>(std::ceil(static_cast<double>(clip.Signal.size()) / step));
    if (mix.size() < length) mix.resize(length, 0.0);
    for (size_t i = 0; i < length; ++i) {
      const double at = static_cast<double>(i) * step;
      const auto before = static_cast<size_t>(at);
      const double after = before + 1 < clip.Signal.size() ? clip.Signal[before + 1] : 0.0;
      const double u = at - static_cast<double>(before);
      mix[i] += (1.0 - u) * clip.Signal[before] + u * after;
    }
  }
  return mix;
}

std::vector<double> FromUnsigned8(const std::vector<uint8_t>& samples) {
  std::vector<double> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = (static_cast<double>(samples[i]) - 128.0) / 128.0;
  return out;
}

}  // namespace pebblon::sounds
