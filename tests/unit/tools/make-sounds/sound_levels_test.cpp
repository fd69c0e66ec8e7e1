// sound_levels_test.cpp -- the loudness measure of the clip tests and
// make-sounds: the A-curve, the loudest 100 ms, the peak and the mix
#include "levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pebblon::sounds {
namespace {

constexpr double Pi = 3.14159265358979323846;

std::vector<double> Sine(double frequency, double amplitude, int32_t rate, size_t samples) {
  std::vector<double> x(samples);
  for (size_t i = 0; i < samples; ++i) x[i] = amplitude * std::sin(2.0 * Pi * frequency * i / rate);
  return x;
}

// A full-scale sine is 3 dB under a full-scale square; the A-curve then
// adds its own gain at the sine's frequency (IEC 61672 table values), also
// at the low rates of the clips and at the bass of the thrust, where a
// leaky or warped filter is off by decibels.
TEST(SoundLevelsTest, SinesReadAsTheACurveSays) {
  struct TCase {
    double Frequency;
    int32_t Rate;
    double CurveDb;
  };
  for (const TCase& c : {TCase{1000, 22050, 0.0}, TCase{1000, 11025, 0.0}, TCase{100, 22050, -19.1},
                         TCase{50, 11025, -30.2}, TCase{250, 11025, -8.6}, TCase{4000, 11025, 1.0},
                         TCase{2000, 44100, 1.2}}) {
    SCOPED_TRACE(::testing::Message() << c.Frequency << " Hz at " << c.Rate);
    const TLevels full = MeasureLevels(Sine(c.Frequency, 1.0, c.Rate, c.Rate), c.Rate);
    EXPECT_NEAR(full.LoudestDb, -3.01 + c.CurveDb, 0.2);
    EXPECT_NEAR(full.Peak, 1.0, 0.01);
    const TLevels tenth = MeasureLevels(Sine(c.Frequency, 0.1, c.Rate, c.Rate), c.Rate);
    EXPECT_NEAR(tenth.LoudestDb, full.LoudestDb - 20.0, 0.05);
  }
}

// The loudest 100 ms, not the average: a 100 ms tone in a second of
// silence reads as the tone alone; a 50 ms one, half its power in a window.
TEST(SoundLevelsTest, TheLoudestHundredMillisecondsCount) {
  constexpr int32_t Rate = 11025;
  const std::vector<double> steady = Sine(1000, 0.5, Rate, Rate);
  for (const auto& [length, lessDb] : {std::pair{Rate / 10, 0.0}, std::pair{Rate / 20, 3.01}}) {
    std::vector<double> burst(Rate, 0.0);
    std::copy(steady.begin(), steady.begin() + length, burst.begin() + Rate / 3);
    EXPECT_NEAR(MeasureLevels(burst, Rate).LoudestDb, MeasureLevels(steady, Rate).LoudestDb - lessDb, 0.1)
        << length << " samples";
  }
  EXPECT_LT(MeasureLevels(std::vector<double>(Rate, 0.0), Rate).LoudestDb, -200.0);
}

TEST(SoundLevelsTest, ClipsStartedAtOnceAddUpAtTheMixRate) {
  const std::vector<TRatedSignal> clips = {{std::vector<double>(11025, 0.25), 11025},
                                           {std::vector<double>(11025, -0.5), 22050},
                                           {Sine(100, 0.2, 11025, 1103), 11025}};
  const std::vector<double> mix = MixedAtOnce(clips, 44100);
  ASSERT_EQ(mix.size(), 44100u);                 // the longest clip: one second
  EXPECT_NEAR(mix[4410], -0.25 + 0.2 * std::sin(2.0 * Pi * 100 * 0.1), 0.01);  // all three
  EXPECT_NEAR(mix[30000], 0.25, 1e-9);            // the 22050 Hz clip has ended after half a second
  EXPECT_NEAR(mix[2], -0.25, 0.01);  // between two samples of the 100 Hz sine, near 0
  EXPECT_NEAR(MeasureLevels(mix, 44100).Peak, 0.45, 0.01);
}

TEST(SoundLevelsTest, EightBitSamplesReadAsTheMixerReadsThem) {
  EXPECT_EQ(FromUnsigned8({128, 0, 255, 192}), (std::vector<double>{0.0, -1.0, 127.0 / 128.0, 0.5}));
}

}  // namespace
}  // namespace pebblon::sounds
