// synth.cpp -- the five sound clips of the game, synthesised
//
// Every clip is computed in floating point, cleared of DC where it is not a
// loop, faded in and out so it neither starts nor ends with a click, and
// brought to the loudness of its part in the mix (below).
#include "synth.h"

#include "levels.h"

#include <algorithm>
#include <cmath>

namespace pebblon::sounds {

namespace {

constexpr double Pi = 3.14159265358979323846;

// How loud each clip is: A-weighted over its loudest 100 ms, in dB below a
// full-scale square wave (what MeasureLevels reports). The crash answers the
// shot that caused it, so it is the louder of the two; the jingle and the
// jump sit with them; the thrust is a bed under all of them, heard for as
// long as the key is held. At these levels no clip peaks above half of full
// scale, so any two effects overlap without clipping, and the five started
// at once stay below full scale too.
constexpr double CrashLoudness = -19.0;
constexpr double BonusLoudness = -19.5;
constexpr double HyperspaceLoudness = -20.0;
constexpr double PhaserLoudness = -21.0;
constexpr double ThrustLoudness = -32.0;

// A seeded source of noise: xorshift64*, the same on every platform.
class TNoise {
 public:
  explicit TNoise(uint64_t seed) : State(seed) {}
  // Uniform in [0, 1).
  double Unit() {
    State ^= State >> 12;
    State ^= State << 25;
    State ^= State >> 27;
    return static_cast<double>((State * 0x2545F4914F6CDD1DULL) >> 11) * (1.0 / 9007199254740992.0);
  }
  // Uniform in [-1, 1).
  double Next() { return 2.0 * Unit() - 1.0; }

 private:
  uint64_t State;
};

// The coefficient of a one-pole low-pass at `cutoff`.
double PoleOf(double cutoff, int32_t rate) { return 1.0 - std::exp(-2.0 * Pi * cutoff / rate); }

// 0 at 0, 1 at 1, with zero slope at both ends.
double Smooth(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(Pi * u);
}

// A harmonic's weight: full well below Nyquist, none above `top`, so the
// sweeps never fold back as aliases.
double BandLimit(double frequency, double top) { return Smooth((top - frequency) / 800.0); }

void RemoveDc(std::vector<double>& x, int32_t rate) {
  const double a = std::exp(-2.0 * Pi * 20.0 / rate);
  double previousIn = 0.0;
  double out = 0.0;
  for (double& v : x) {
    out = a * (out + v - previousIn);
    previousIn = v;
    v = out;
  }
}

void Fade(std::vector<double>& x, int32_t rate, double inSeconds, double outSeconds) {
  const auto in = static_cast<size_t>(inSeconds * rate);
  const auto out = static_cast<size_t>(outSeconds * rate);
  for (size_t i = 0; i < in && i < x.size(); ++i) x[i] *= Smooth(static_cast<double>(i) / in);
  for (size_t i = 0; i < out && i < x.size(); ++i) x[x.size() - 1 - i] *= Smooth(static_cast<double>(i) / out);
}

void ScaleToPeak(std::vector<double>& x, double peak) {
  double largest = 0.0;
  for (double v : x) largest = std::max(largest, std::abs(v));
  if (largest > 0.0) {
    for (double& v : x) v *= peak / largest;
  }
}

void ScaleToLoudness(std::vector<double>& x, int32_t rate, double loudness) {
  const double now = MeasureLevels(x, rate).LoudestDb;
  const double gain = std::pow(10.0, (loudness - now) / 20.0);
  for (double& v : x) v *= gain;
}

void Finish(std::vector<double>& x, int32_t rate, double fadeIn, double fadeOut, double loudness) {
  RemoveDc(x, rate);
  Fade(x, rate, fadeIn, fadeOut);
  ScaleToLoudness(x, rate, loudness);
}

}  // namespace

// White noise through a two-pole low-pass that closes from bright to dull,
// with sparse crackles, over a falling low thump; two decays, a fast one for
// the bang and a slow one for the rumble after it.
TClip MakeCrash() {
  TClip clip{"crash", "Crash", "Noisy explosion with decay", 22050, std::vector<double>(23220)};
  const int32_t rate = clip.Rate;
  TNoise noise(0x0C4A5B1ULL);
  double low1 = 0.0, low2 = 0.0, rumble1 = 0.0, rumble2 = 0.0, thumpPhase = 0.0;
  for (size_t i = 0; i < clip.Signal.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double white = noise.Next();
    if (noise.Unit() < 0.006 * std::exp(-t / 0.25)) white += 2.5 * noise.Next();
    const double cutoff = 350.0 + 6500.0 * std::exp(-t / 0.10);
    const double a = PoleOf(cutoff, rate);
    low1 += a * (white - low1);
    low2 += a * (low1 - low2);
    // A narrow low-pass passes less power; this keeps the bang's body level.
    const double bang = low2 * std::sqrt(3000.0 / cutoff);
    const double b = PoleOf(160.0, rate);
    rumble1 += b * (noise.Next() - rumble1);
    rumble2 += b * (rumble1 - rumble2);
    const double thumpFrequency = 38.0 + 80.0 * std::exp(-t / 0.07);
    thumpPhase += 2.0 * Pi * thumpFrequency / rate;
    clip.Signal[i] = bang * (0.7 * std::exp(-t / 0.08) + 0.3 * std::exp(-t / 0.30)) +
                     rumble2 * 6.0 * std::exp(-t / 0.40) + 0.35 * std::sin(thumpPhase) * std::exp(-t / 0.15);
  }
  // A soft limiter: the bang keeps its body instead of a few spikes setting
  // the peak and leaving the rest quiet.
  ScaleToPeak(clip.Signal, 1.0);
  for (double& v : clip.Signal) v = std::tanh(2.2 * v);
  Finish(clip.Signal, rate, 0.002, 0.12, CrashLoudness);
  return clip;
}

// A rising warble: a tone with a few harmonics sweeping up three octaves
// under a vibrato that speeds up, a slightly detuned twin for the shimmer,
// and a breath of noise that follows the pitch.
TClip MakeHyperspace() {
  TClip clip{"hyperspace", "Hyperspace", "Rising warp sweep", 11025, std::vector<double>(10461)};
  const int32_t rate = clip.Rate;
  const double length = static_cast<double>(clip.Signal.size()) / rate;
  TNoise noise(0x4E7B5ACEULL);
  double phase = 0.0, twin = 0.0, lfo = 0.0, hiss1 = 0.0, hiss2 = 0.0;
  for (size_t i = 0; i < clip.Signal.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / length;
    lfo += 2.0 * Pi * (6.0 + 16.0 * u) / rate;
    const double frequency = 170.0 * std::pow(1400.0 / 170.0, std::pow(u, 1.3)) * (1.0 + 0.07 * std::sin(lfo));
    phase += 2.0 * Pi * frequency / rate;
    twin += 2.0 * Pi * (frequency * 1.5 + 4.0) / rate;
    double tone = 0.0;
    for (int k = 1; k <= 4; ++k) {
      tone += std::sin(k * phase) / k * BandLimit(k * frequency, 5000.0);
      tone += 0.45 * std::sin(k * twin) / k * BandLimit(k * frequency * 1.5, 5000.0);
    }
    const double a = PoleOf(frequency * 1.5, rate);
    hiss1 += a * (noise.Next() - hiss1);
    hiss2 += a * (hiss1 - hiss2);
    const double swell = 0.75 + 0.25 * std::sin(lfo * 0.5);
    clip.Signal[i] = (tone + 1.2 * hiss2) * swell * (0.6 + 0.4 * u);
  }
  Finish(clip.Signal, rate, 0.06, 0.22, HyperspaceLoudness);
  return clip;
}

// "Pew": a band-limited square wave diving from high to low, with a tick of
// noise at the start for the edge.
TClip MakePhaser() {
  TClip clip{"phaser", "Phaser shot", "Short bright zap", 11025, std::vector<double>(2230)};
  const int32_t rate = clip.Rate;
  TNoise noise(0x9A5E12ULL);
  double phase = 0.0;
  for (size_t i = 0; i < clip.Signal.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double frequency = 260.0 + 2700.0 * std::exp(-t / 0.045);
    phase += 2.0 * Pi * frequency / rate;
    double square = 0.0;
    for (int k = 1; k * frequency < 5200.0; k += 2) {
      square += std::sin(k * phase) / k * BandLimit(k * frequency, 5200.0);
    }
    clip.Signal[i] = square * std::exp(-t / 0.085) + 0.4 * noise.Next() * std::exp(-t / 0.004);
  }
  Finish(clip.Signal, rate, 0.0015, 0.02, PhaserLoudness);
  return clip;
}

// A low engine purr that is exactly periodic in the 40 ms loop: harmonics of
// 25 Hz with seeded phases and a spectrum falling off above a few hundred
// hertz. Its start is turned to a rising zero crossing, so the clip starts
// from silence without a step and its 441st sample flows into its first.
// After the loop it keeps purring (a restart may come a little late) and
// then dies away.
TClip MakeThrust() {
  TClip clip{"thrust", "Thrust", "Low rumble, 40 ms loop", 11025, std::vector<double>(5878)};
  const int32_t rate = clip.Rate;
  const double fundamental = static_cast<double>(rate) / ThrustLoop;  // 25 Hz
  TNoise noise(0x7A2057ULL);
  std::vector<double> loop(ThrustLoop, 0.0);
  for (int k = 1; k * fundamental < 900.0; ++k) {
    const double f = k * fundamental;
    const double weight = (0.55 + 0.45 * noise.Unit()) / std::sqrt(k) * std::exp(-(f / 420.0) * (f / 420.0)) *
                          (f < 50.0 ? 0.5 : 1.0);
    const double offset = 2.0 * Pi * noise.Unit();
    for (int32_t n = 0; n < ThrustLoop; ++n) loop[n] += weight * std::sin(2.0 * Pi * k * n / ThrustLoop + offset);
  }
  // The rising crossing nearest to silence, and gentlest.
  int32_t start = 0;
  double best = 1e9;
  for (int32_t n = 0; n < ThrustLoop; ++n) {
    const double before = loop[(n + ThrustLoop - 1) % ThrustLoop];
    if (before < 0.0 && loop[n] >= 0.0) {
      const double cost = std::abs(loop[n]) + std::abs(before) + 0.2 * (loop[n] - before);
      if (cost < best) best = cost, start = n;
    }
  }
  const double hold = 0.12;
  const double length = static_cast<double>(clip.Signal.size()) / rate;
  for (size_t i = 0; i < clip.Signal.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double fall = 1.0 - Smooth((t - hold) / (length - hold));
    clip.Signal[i] = loop[(i + start) % ThrustLoop] * fall;
  }
  ScaleToLoudness(clip.Signal, rate, ThrustLoudness);
  return clip;
}

// A rising major arpeggio in a bright pulse tone, ending on a ringing
// C major chord an octave up with a little vibrato.
TClip MakeBonus() {
  TClip clip{"bonus", "Bonus",
             "Cheerful rising jingle: a C major arpeggio C5 E5 G5 C6 in a bright pulse tone, ending on a ringing "
             "C6 E6 G6 chord",
             11025, std::vector<double>(8005)};
  const int32_t rate = clip.Rate;
  struct TNote {
    double Start, Frequency, Decay, Weight;
  };
  const TNote notes[] = {
      {0.00, 523.25, 0.08, 1.0},  {0.08, 659.26, 0.08, 1.0},  {0.16, 783.99, 0.08, 1.0},
      {0.24, 1046.50, 0.09, 1.0}, {0.34, 1046.50, 0.28, 0.8}, {0.34, 1318.51, 0.28, 0.65},
      {0.34, 1567.98, 0.24, 0.45},
  };
  for (size_t i = 0; i < clip.Signal.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double sum = 0.0;
    for (const TNote& note : notes) {
      const double age = t - note.Start;
      if (age < 0.0) continue;
      const double vibrato = note.Decay > 0.2 ? 0.004 * std::sin(2.0 * Pi * 6.0 * age) * Smooth(age / 0.15) : 0.0;
      const double phase = 2.0 * Pi * note.Frequency * (age + vibrato / (2.0 * Pi * 6.0));
      double tone = 0.0;
      // A 25 % pulse: harmonic k has weight sin(k pi / 4) / k.
      for (int k = 1; k * note.Frequency < 5000.0; ++k) {
        tone += std::sin(k * Pi / 4.0) / k * std::sin(k * phase) * BandLimit(k * note.Frequency, 5000.0);
      }
      tone = 0.6 * tone + 0.5 * std::sin(phase);
      sum += note.Weight * tone * Smooth(age / 0.004) * std::exp(-age / note.Decay);
    }
    clip.Signal[i] = sum;
  }
  Finish(clip.Signal, rate, 0.002, 0.08, BonusLoudness);
  return clip;
}

std::vector<uint8_t> Unsigned8(const std::vector<double>& signal) {
  std::vector<uint8_t> out(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    out[i] = static_cast<uint8_t>(std::clamp(128L + std::lround(signal[i] * 127.0), 0L, 255L));
  }
  return out;
}

}  // namespace pebblon::sounds
