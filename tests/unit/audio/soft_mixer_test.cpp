// soft_mixer_test.cpp -- the portable mixer driven directly, as an output
// stream drives it: clips read and converted, the channels' rules, the
// volume's glide and the limiter, sample by sample.
#include "soft_mixer.h"
#include "wave_clip.h"
#include "wave_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace pebblon::audio {
namespace {

using test::WaveImage;

constexpr int32_t Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) {
    out.push_back(static_cast<uint8_t>(s & 0xff));
    out.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
  }
  return out;
}

// ---- Reading clips

TEST(ReadWavePcmTest, ReadsEightAndSixteenBitMonoAndStereo) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Image;
    std::vector<float> Want;
  };
  const TCase cases[] = {
      {"8-bit mono", WaveImage({128, 192, 0, 255}, 11025, 1, 8), {0.0f, 0.5f, -1.0f, 127 / 128.0f}},
      {"16-bit mono", WaveImage(Bytes16({0, 16384, -32768, 32767}), 22050, 1, 16),
       {0.0f, 0.5f, -1.0f, 32767 / 32768.0f}},
      // Stereo becomes the mean of its two channels.
      {"8-bit stereo", WaveImage({192, 64, 255, 255}, 8000, 2, 8), {0.0f, 127 / 128.0f}},
      {"16-bit stereo", WaveImage(Bytes16({16384, 0, -16384, -16384}), 48000, 2, 16), {0.25f, -0.5f}},
  };
  for (const TCase& c : cases) {
    TWavePcm pcm;
    ASSERT_TRUE(ReadWavePcm(c.Image.data(), c.Image.size(), pcm)) << c.Name;
    EXPECT_EQ(pcm.Samples, c.Want) << c.Name;
  }
  TWavePcm pcm;
  const std::vector<uint8_t> image = WaveImage({128}, 22050, 1, 8);
  ASSERT_TRUE(ReadWavePcm(image.data(), image.size(), pcm));
  EXPECT_EQ(pcm.Rate, 22050);
}

TEST(ReadWavePcmTest, RefusesWhatIsNotPlainPcm) {
  const std::vector<uint8_t> good = WaveImage({100, 150, 200}, 11025);
  auto with = [&good](size_t at, uint8_t value) {
    std::vector<uint8_t> image = good;
    image[at] = value;
    return image;
  };
  // Offsets in the image: 8 "WAVE", 20 format tag, 22 channels, 34 bits.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"not RIFF", with(0, 'X')},
      {"not WAVE", with(8, 'X')},
      {"float samples", with(20, 3)},
      {"three channels", with(22, 3)},
      {"24 bits", with(34, 24)},
      {"cut inside fmt", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
      {"no samples", WaveImage({}, 11025)},
      {"data before fmt",
       [] {
         std::vector<uint8_t> image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                       'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2};
         const std::vector<uint8_t> rest = WaveImage({1, 2}, 11025);
         image.insert(image.end(), rest.begin() + 12, rest.end());
         return image;
       }()},
      {"noise", std::vector<uint8_t>(500, 0x5a)},
  };
  for (const auto& [name, image] : cases) {
    TWavePcm pcm;
    EXPECT_FALSE(ReadWavePcm(image.data(), image.size(), pcm)) << name;
  }
  TWavePcm pcm;
  EXPECT_FALSE(ReadWavePcm(nullptr, 100, pcm));
}

TEST(ReadWavePcmTest, ADataChunkLongerThanTheImageKeepsWhatIsThere) {
  std::vector<uint8_t> image = WaveImage({10, 20, 30, 40}, 11025);
  image.resize(44 + 3);  // the header, then three of the four samples
  TWavePcm pcm;
  ASSERT_TRUE(ReadWavePcm(image.data(), image.size(), pcm));
  EXPECT_EQ(pcm.Samples.size(), 3u);
}

// ---- Rate conversion

std::vector<float> Tone(double frequency, int32_t rate, int32_t count, double amplitude = 0.5) {
  std::vector<float> out(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    out[static_cast<size_t>(i)] = static_cast<float>(amplitude * std::sin(2 * Pi * frequency * i / rate));
  return out;
}

// The converted tone against the ideal one, away from the edges (where the
// tone starts and stops abruptly). Images of the input rate, aliases and
// interpolation error all show as a difference.
double ToneError(double frequency, int32_t from, int32_t to) {
  const std::vector<float> in = Tone(frequency, from, from / 2);
  const std::vector<float> out = Resample(in, from, to);
  const std::vector<float> ideal = Tone(frequency, to, static_cast<int32_t>(out.size()));
  double worst = 0.0;
  for (size_t i = out.size() / 4; i < out.size() * 3 / 4; ++i)
    worst = std::max(worst, std::abs(double{out[i]} - ideal[i]));
  return worst;
}

TEST(ResampleTest, TonesBelowTheCutoffComeOutAsTheSameTone) {
  struct TCase {
    double Frequency;
    int32_t From;
    int32_t To;
  };
  // The clips' rates to the output's, both ways, and an odd pair of rates.
  // Linear interpolation misses by 0.04 at 1 kHz from 11025 Hz.
  for (const TCase& c : {TCase{1000, 11025, 44100}, TCase{4000, 11025, 44100}, TCase{3000, 22050, 44100},
                         TCase{8000, 22050, 44100}, TCase{1000, 11025, 48000}, TCase{2000, 44100, 11025},
                         TCase{440, 8000, 44100}})
    EXPECT_LT(ToneError(c.Frequency, c.From, c.To), 0.003) << c.Frequency << " Hz, " << c.From << " -> " << c.To;
}

TEST(ResampleTest, GoingDownDropsWhatTheNewRateCannotHold) {
  // 8 kHz at 44.1 kHz is above 11025 Hz's Nyquist frequency: it must not
  // fold back as a 3 kHz alias.
  const std::vector<float> out = Resample(Tone(8000, 44100, 22050), 44100, 11025);
  float worst = 0.0f;
  for (size_t i = out.size() / 4; i < out.size() * 3 / 4; ++i) worst = std::max(worst, std::abs(out[i]));
  EXPECT_LT(worst, 0.005f);
}

TEST(ResampleTest, LengthFollowsTheRatesAndALevelStaysExact) {
  const std::vector<float> level(1000, 0.25f);
  for (const auto& [from, to, length] : {std::tuple{11025, 44100, 4000}, {22050, 44100, 2000},
                                         {44100, 44100, 1000}, {11025, 48000, 4353}}) {
    const std::vector<float> out = Resample(level, from, to);
    ASSERT_EQ(out.size(), static_cast<size_t>(length)) << from << " -> " << to;
    for (size_t i = 100; i < out.size() - 100; ++i) ASSERT_NEAR(out[i], 0.25f, 1e-6f) << i;
  }
  EXPECT_TRUE(Resample({}, 11025, 44100).empty());
}

// ---- The mixer

class SoftMixerTest : public ::testing::Test {
 protected:
  void SetUp() override { Mixer.SetActive(true); }

  int32_t Open(const std::vector<uint8_t>& image, int32_t seam = 0) {
    const int32_t clip = Mixer.OpenClip(image.data(), image.size(), seam);
    EXPECT_GE(clip, 0);
    return clip;
  }
  // The next `frames` frames of the left channel, mixed in steps of `block`.
  std::vector<int16_t> Run(int32_t frames, int32_t block = 512) {
    std::vector<int16_t> left;
    std::vector<int16_t> step(static_cast<size_t>(block) * 2);
    while (frames > 0) {
      const int32_t n = std::min(frames, block);
      Mixer.Mix(step.data(), n);
      for (int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(step[static_cast<size_t>(2 * i)], step[static_cast<size_t>(2 * i + 1)]);
        left.push_back(step[static_cast<size_t>(2 * i)]);
      }
      frames -= n;
    }
    return left;
  }

  TSoftMixer Mixer{Rate, 2};
};

int32_t Peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  int32_t peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int32_t{samples[i]}));
  return peak;
}

int32_t MaxStep(const std::vector<int16_t>& samples, size_t from = 1, size_t to = SIZE_MAX) {
  int32_t step = 0;
  for (size_t i = std::max<size_t>(from, 1); i < std::min(to, samples.size()); ++i)
    step = std::max(step, std::abs(samples[i] - samples[i - 1]));
  return step;
}

// A level held for `count` 11025 Hz samples (8-bit, offset from 128).
std::vector<uint8_t> Level(int32_t offset, int32_t count) {
  return WaveImage(std::vector<uint8_t>(static_cast<size_t>(count), static_cast<uint8_t>(128 + offset)), 11025);
}

TEST_F(SoftMixerTest, AClipPlaysOnceFromTheNextMixAfterTheLookAhead) {
  const int32_t clip = Open(Level(32, 1000));  // 4000 frames at 44.1 kHz
  Run(300);
  Mixer.Play(0, clip);
  const std::vector<int16_t> out = Run(9000);
  const auto first = std::find_if(out.begin(), out.end(), [](int16_t s) { return s != 0; }) - out.begin();
  EXPECT_EQ(first, Mixer.Latency());
  EXPECT_LT(Mixer.Latency(), 512) << "a start must land in the mix step after it";
  // The level through, then silence: played once.
  EXPECT_EQ(out[static_cast<size_t>(first) + 2000], 32 * 256);
  EXPECT_EQ(Peak(out, static_cast<size_t>(first) + 4000), 0);
  const auto loud = std::count_if(out.begin(), out.end(), [](int16_t s) { return s != 0; });
  EXPECT_NEAR(static_cast<double>(loud), 4000.0, 16.0);
}

TEST_F(SoftMixerTest, StartsThatCannotPlayAreDroppedNotKept) {
  const int32_t clip = Open(Level(32, 500));
  Mixer.Play(5, clip);
  Mixer.Play(-1, clip);
  Mixer.Play(0, 7);    // no such clip
  Mixer.Play(0, -1);
  Mixer.FreeClip(clip);
  Mixer.Play(1, clip);  // freed
  EXPECT_EQ(Peak(Run(4000)), 0);

  // Inactive: nothing plays, and nothing comes once active again.
  const int32_t other = Open(Level(32, 500));
  Mixer.SetActive(false);
  for (int32_t channel = 0; channel < TSoftMixer::ChannelCount; ++channel) Mixer.Play(channel, other);
  EXPECT_EQ(Peak(Run(2000)), 0);
  Mixer.SetActive(true);
  EXPECT_EQ(Peak(Run(4000)), 0);
  EXPECT_TRUE(Mixer.Active());
}

TEST_F(SoftMixerTest, DeactivationStopsWhatPlaysWithinAFade) {
  const int32_t clip = Open(Level(32, 11025));
  Mixer.Play(2, clip);
  Run(2000);
  Mixer.SetActive(false);
  const std::vector<int16_t> out = Run(2000);
  const auto fade = static_cast<size_t>(Rate * TSoftMixer::FadeMs / 1000) + Mixer.Latency();
  EXPECT_EQ(Peak(out, fade), 0);
  EXPECT_LT(MaxStep(out), 32 * 256 / 50) << "stopped with a click";
}

// A second start of a clip without a seam cuts the first and starts over;
// the other channels play on, mixed with it.
TEST_F(SoftMixerTest, ARestartCutsTheChannelAndTheOthersPlayOn) {
  // A rising ramp: its position in the output tells where the clip is.
  std::vector<uint8_t> ramp;
  for (int32_t i = 0; i < 2000; ++i) ramp.push_back(static_cast<uint8_t>(128 + i * 60 / 2000));
  const int32_t rising = Open(WaveImage(ramp, 11025));
  const int32_t level = Open(Level(20, 4000));
  Mixer.Play(3, level);
  Mixer.Play(0, rising);
  const std::vector<int16_t> before = Run(4096);
  Mixer.Play(0, rising);
  const std::vector<int16_t> after = Run(2048);
  const int32_t base = 20 * 256;
  // Just before the restart the ramp was high; after it (and the cut's
  // fade), it is low again: started over, the level still under it.
  EXPECT_GT(before.back() - base, 25 * 256);
  const size_t settled = static_cast<size_t>(Rate * TSoftMixer::FadeMs / 1000) + 8 + Mixer.Latency();
  EXPECT_LT(after[settled] - base, 2 * 256);
  EXPECT_GT(after[settled] - base, 0);
  EXPECT_GE(*std::min_element(after.begin(), after.end()), base - 1);
}

// A clip with a seam (a loop built to be restarted) that is restarted while
// it plays joins its loop: the output is the loop unbroken, whatever the
// mix step and wherever in it the restarts come.
TEST_F(SoftMixerTest, RestartsOfALoopJoinItAtItsSeam) {
  constexpr int32_t LoopSamples = 441;  // 40 ms at 11025 Hz
  std::vector<uint8_t> samples;
  for (int32_t i = 0; i < 4 * LoopSamples; ++i)  // four loops, then it fades
    samples.push_back(static_cast<uint8_t>(128 + std::lround(100 * std::sin(2 * Pi * 3 * i / LoopSamples))));
  for (int32_t i = 0; i < 400; ++i)
    samples.push_back(static_cast<uint8_t>(128 + std::lround((400 - i) / 4.0 * std::sin(2 * Pi * 3 * i / LoopSamples))));
  const std::vector<uint8_t> image = WaveImage(samples, 11025);
  const std::shared_ptr<const TClip> reference = MakeClip(image.data(), image.size(), Rate, LoopSamples);
  ASSERT_EQ(reference->SeamFrames, 4 * LoopSamples);
  const int32_t loop = Open(image, LoopSamples);
  const int32_t period = reference->SeamFrames;

  for (const int32_t block : {512, 100, 333, 1024, 1764}) {
    Mixer.Reset();
    Run(block);
    Mixer.Play(3, loop);
    std::vector<int16_t> out = Run(block);
    // A restart every 40 ms of the output, give or take a little, as the
    // game's frames come: the clip never reaches its fade.
    for (int32_t frame = 1; frame < 30; ++frame) {
      const int32_t jitter = (frame * 37) % 200 - 100;
      const std::vector<int16_t> more = Run(std::max(block, period + jitter) / block * block);
      out.insert(out.end(), more.begin(), more.end());
      Mixer.Play(3, loop);
    }
    // The loop as it runs on (its second turn: the first starts from
    // silence). A restart replays the first turn, which differs from it only
    // by the conversion filter's ringing at its very start (under 0.4 % of
    // full scale); a restart off the seam would differ by up to 160 %.
    const auto start = static_cast<size_t>(Mixer.Latency());
    const auto turn = static_cast<size_t>(period);
    for (size_t i = start; i < out.size() - 4 * turn; ++i) {
      const size_t at = (i - start) % turn + (i - start >= turn ? turn : 0);
      ASSERT_NEAR(out[i], reference->Samples[at], 128.0) << "block " << block << ", frame " << i;
    }
  }
}

// A first start of a loop, or another clip on its channel, starts at once.
TEST_F(SoftMixerTest, ALoopStartsAtOnceAndAnotherClipCutsIt) {
  std::vector<uint8_t> samples(1764, 128 + 40);
  const int32_t loop = Open(WaveImage(samples, 11025), 441);
  const int32_t other = Open(Level(-40, 2000));
  Mixer.Play(3, loop);
  std::vector<int16_t> out = Run(512);
  EXPECT_EQ(out[static_cast<size_t>(Mixer.Latency()) + 100], 40 * 256);
  Mixer.Play(3, other);
  out = Run(1024);
  EXPECT_EQ(out[static_cast<size_t>(Mixer.Latency() + 400)], -40 * 256) << "waited for the loop's seam";
}

TEST_F(SoftMixerTest, TheVolumeScalesAndGlidesToANewSetting) {
  const int32_t clip = Open(Level(40, 11025 * 3));
  Mixer.Play(0, clip);
  Run(4410);
  // The levels ApplyVolume gives for 100, 70, 30 and 0 %.
  for (const auto& [level, share] : {std::pair{uint16_t{45874}, 0.7}, {uint16_t{19660}, 0.3},
                                     {uint16_t{0}, 0.0}, {uint16_t{65535}, 1.0}}) {
    Mixer.SetVolume(level);
    EXPECT_EQ(Mixer.Volume(), level);
    const std::vector<int16_t> out = Run(4410);
    // A glide of a few ms, not a step: no zipper, no click.
    EXPECT_LT(MaxStep(out), 40 * 256 / 100) << level;
    EXPECT_NEAR(out.back(), 40 * 256 * share, 2.0) << level;
  }
}

// Whatever overlaps stays under the ceiling, with no step where the limiter
// acts; one clip under the ceiling passes untouched.
TEST_F(SoftMixerTest, OverlapsAreLimitedSmoothlyAndASingleClipIsUntouched) {
  // A 200 Hz tone at 0.84 of full scale, as loud as the game's clips.
  std::vector<uint8_t> tone;
  for (int32_t i = 0; i < 11025; ++i)
    tone.push_back(static_cast<uint8_t>(128 + std::lround(107 * std::sin(2 * Pi * 200 * i / 11025))));
  const std::vector<uint8_t> image = WaveImage(tone, 11025);
  const std::shared_ptr<const TClip> reference = MakeClip(image.data(), image.size(), Rate, 0);
  const int32_t clip = Open(image);

  const auto untouched = [&](const char* when) {
    Mixer.Play(0, clip);
    const std::vector<int16_t> out = Run(8000);
    for (size_t i = static_cast<size_t>(Mixer.Latency()); i < out.size(); ++i)
      ASSERT_EQ(out[i], reference->Samples[i - static_cast<size_t>(Mixer.Latency())])
          << when << ", frame " << i;
  };
  untouched("first");

  Mixer.Reset();
  Run(512);
  for (int32_t channel = 0; channel < TSoftMixer::ChannelCount; ++channel) Mixer.Play(channel, clip);
  std::vector<int16_t> out = Run(40000);
  const auto ceiling = static_cast<int32_t>(TSoftMixer::Ceiling * 32768.0f) + 1;
  EXPECT_LE(Peak(out), ceiling);
  EXPECT_GT(Peak(out), ceiling * 9 / 10) << "limited far below the ceiling";
  // Five tones in phase are one tone 5 times as loud. Limited, it is that
  // tone at the ceiling, with its steps, plus the gain's glide as it sets in;
  // clipped (or a gain that jumps) it would step by the loud tone's 3900.
  const double toneStep = 2 * Pi * 200 / Rate * ceiling;
  EXPECT_LT(MaxStep(out), toneStep * 2) << "the gain moved in steps";

  // Some time later the gain is all the way back: one clip is untouched again.
  Run(2 * Rate);
  untouched("after the limiting");
}

// A sound that is fading out (deactivated, or cut at the close) never gets
// louder, even when the volume is raised at the same moment.
TEST_F(SoftMixerTest, AFadingSoundNeverGetsLouder) {
  const int32_t clip = Open(Level(40, 11025));
  Mixer.SetVolume(6553);  // 10 %
  Run(512);
  Mixer.Play(0, clip);
  const std::vector<int16_t> before = Run(4096);
  Mixer.SetActive(false);
  Mixer.SetVolume(65535);
  const std::vector<int16_t> after = Run(4096);
  EXPECT_LE(Peak(after), Peak(before));
  EXPECT_GT(Peak(before), 0);
}

}  // namespace
}  // namespace pebblon::audio
