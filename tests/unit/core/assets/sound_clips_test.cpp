// sound_clips_test.cpp -- the built-in sound clips: RIFF layout, format, size, and that they sound
// well together: headroom for overlap, and loudness in balance
#include "game_sounds.h"
#include "levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace pebblon {
namespace {

struct TClipCase {
  int32_t Id;
  const char* Name;
  uint32_t Rate;
  uint32_t Samples;
  size_t ImageSize;
};

// What the game expects of each effect's clip.
const TClipCase Clips[] = {
    {0, "crash", 22050, 23220, 23346},   {1, "hyperspace", 11025, 10461, 10588}, {2, "phaser", 11025, 2230, 2356},
    {3, "thrust", 11025, 5878, 6004},    {4, "bonus", 11025, 8005, 8242},
};

using TBytes = std::vector<uint8_t>;

// A copy of the built-in clip of effect id.
TBytes ClipOf(int32_t id) {
  const std::span<const uint8_t> bytes = SoundClipBytes(id);
  return TBytes(bytes.begin(), bytes.end());
}

uint32_t Read32(const TBytes& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

uint16_t Read16(const TBytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::string IdAt(const TBytes& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// Where the four bytes of `id` first appear; 0 if nowhere.
size_t Find(const TBytes& b, const char* id) {
  for (size_t at = 0; at + 4 <= b.size(); ++at) {
    if (IdAt(b, at) == id) return at;
  }
  return 0;
}

// A RIFF WAVE image as far as the game relies on it.
struct TWave {
  uint16_t FormatTag = 0, Channels = 0, BlockAlign = 0, Bits = 0;
  uint32_t Rate = 0, ByteRate = 0;
  std::vector<uint8_t> Samples;
  std::vector<std::string> Chunks;  // ids in file order
  std::vector<std::string> InfoIds;
};

// Walks the image chunk by chunk; every fault found goes into *problems.
TWave ParseWave(const TBytes& image, std::vector<std::string>* problems) {
  TWave wave;
  auto fail = [problems](const std::string& why) { problems->push_back(why); };
  if (image.size() < 12 || IdAt(image, 0) != "RIFF" || IdAt(image, 8) != "WAVE") {
    fail("not a RIFF WAVE image");
    return wave;
  }
  if (Read32(image, 4) != image.size() - 8) {
    fail("RIFF size " + std::to_string(Read32(image, 4)) + " is not the image size - 8");
  }
  size_t at = 12;
  bool haveFormat = false;
  while (at < image.size()) {
    if (image.size() - at < 8) {
      fail("a chunk header is cut off at " + std::to_string(at));
      break;
    }
    const std::string id = IdAt(image, at);
    const size_t size = Read32(image, at + 4);
    const size_t body = at + 8;
    const size_t next = body + size + (size & 1);  // RIFF pads every chunk to an even length
    if (next > image.size()) {
      fail("chunk '" + id + "' runs past the end");
      break;
    }
    wave.Chunks.push_back(id);
    if (id == "fmt ") {
      if (size < 16) {
        fail("'fmt ' chunk too short");
      } else {
        haveFormat = true;
        wave.FormatTag = Read16(image, body);
        wave.Channels = Read16(image, body + 2);
        wave.Rate = Read32(image, body + 4);
        wave.ByteRate = Read32(image, body + 8);
        wave.BlockAlign = Read16(image, body + 12);
        wave.Bits = Read16(image, body + 14);
      }
    } else if (id == "data") {
      if (!haveFormat) fail("'data' comes before 'fmt '");
      wave.Samples.assign(image.begin() + body, image.begin() + body + size);
    } else if (id == "LIST") {
      if (size < 4 || IdAt(image, body) != "INFO") {
        fail("'LIST' is not of type INFO");
      } else {
        size_t sub = body + 4;
        while (sub < body + size) {
          if (body + size - sub < 8) {
            fail("an INFO text header is cut off");
            break;
          }
          const size_t length = Read32(image, sub + 4);
          const size_t end = sub + 8 + length + (length & 1);
          if (end > body + size) {
            fail("INFO text '" + IdAt(image, sub) + "' runs past its LIST");
            break;
          }
          wave.InfoIds.push_back(IdAt(image, sub));
          sub = end;
        }
      }
    }
    at = next;
  }
  for (const char* needed : {"fmt ", "data", "LIST"}) {
    if (std::count(wave.Chunks.begin(), wave.Chunks.end(), needed) != 1) {
      fail(std::string("chunk '") + needed + "' is not there exactly once");
    }
  }
  return wave;
}

TEST(SoundClipTest, EveryClipIsEightBitMonoPcmOfItsRateLengthAndSize) {
  for (const TClipCase& c : Clips) {
    SCOPED_TRACE(c.Name);
    const TBytes image = ClipOf(c.Id);
    ASSERT_EQ(image.size(), c.ImageSize);
    std::vector<std::string> problems;
    const TWave wave = ParseWave(image, &problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(wave.FormatTag, 1);
    EXPECT_EQ(wave.Channels, 1);
    EXPECT_EQ(wave.Bits, 8);
    EXPECT_EQ(wave.BlockAlign, 1);
    EXPECT_EQ(wave.Rate, c.Rate);
    EXPECT_EQ(wave.ByteRate, c.Rate);
    EXPECT_EQ(wave.Samples.size(), c.Samples);
    EXPECT_FALSE(wave.InfoIds.empty()) << "the LIST chunk holds no texts";
  }
}

TEST(SoundClipTest, IdsOutsideTheFiveEffectsHaveNoClip) {
  for (int32_t id : {-1, 5, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    EXPECT_TRUE(SoundClipBytes(id).empty()) << id;
  }
}

void Put32(TBytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Keeps the RIFF size right after an edit, so only the edit itself is at fault.
void FixRiffSize(TBytes& b) { Put32(b, 4, static_cast<uint32_t>(b.size() - 8)); }

// The layout checks above must be able to fail: each broken copy of a real
// clip is reported.
TEST(SoundClipTest, BrokenImagesAreReported) {
  const TBytes good = ClipOf(1);  // odd sample count: has a pad byte
  ASSERT_FALSE(good.empty());
  const size_t data = Find(good, "data");
  const size_t list = Find(good, "LIST");
  ASSERT_GT(data, 0);
  ASSERT_GT(list, data);
  struct TBreak {
    const char* What;
    void (*Apply)(TBytes& image, size_t data, size_t list);
  };
  const TBreak breaks[] = {
      {"RIFF size off by one", [](TBytes& b, size_t, size_t) { Put32(b, 4, static_cast<uint32_t>(b.size() - 7)); }},
      {"pad byte after odd data dropped",
       [](TBytes& b, size_t d, size_t) {
         b.erase(b.begin() + static_cast<std::ptrdiff_t>(d + 8 + Read32(b, d + 4)));
         FixRiffSize(b);
       }},
      {"LIST missing",
       [](TBytes& b, size_t, size_t l) {
         b.resize(l);
         FixRiffSize(b);
       }},
      {"INFO text longer than its LIST",
       [](TBytes& b, size_t, size_t l) { Put32(b, l + 16, Read32(b, l + 4)); }},
      {"LIST not of type INFO", [](TBytes& b, size_t, size_t l) { b[l + 8] = 'X'; }},
      {"image cut inside the data", [](TBytes& b, size_t d, size_t) { b.resize(d + 100); }},
  };
  for (const TBreak& brk : breaks) {
    TBytes image = good;
    brk.Apply(image, data, list);
    std::vector<std::string> problems;
    ParseWave(image, &problems);
    EXPECT_FALSE(problems.empty()) << brk.What;
  }
}

int32_t Deviation(uint8_t sample) { return std::abs(static_cast<int32_t>(sample) - 128); }

std::vector<uint8_t> SamplesOf(int32_t id) {
  std::vector<std::string> problems;
  return ParseWave(ClipOf(id), &problems).Samples;
}

// A regenerated clip that came out clipped, off-centre, with a click at
// either end, or as a short blip in a long silence. (How loud each one is
// comes below.)
TEST(SoundClipTest, EveryClipIsUnclippedCentredAndStartsAndEndsAtSilence) {
  for (const TClipCase& c : Clips) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> s = SamplesOf(c.Id);
    ASSERT_EQ(s.size(), c.Samples);
    int32_t peak = 0;
    size_t run = 0, longestRailRun = 0;
    double sum = 0.0;
    for (uint8_t v : s) {
      peak = std::max(peak, Deviation(v));
      run = (v == 0 || v == 255) ? run + 1 : 0;
      longestRailRun = std::max(longestRailRun, run);
      sum += v;
    }
    ASSERT_GT(peak, 0) << "silent";
    EXPECT_LE(longestRailRun, 2u) << "clipped at 0 or 255";
    EXPECT_NEAR(sum / static_cast<double>(s.size()), 128.0, 2.0) << "DC offset";
    EXPECT_LE(Deviation(s.front()), 3) << "starts with a step from silence";
    EXPECT_LE(Deviation(s.back()), 2) << "ends with a step to silence";
    // An eighth of the samples are clearly off centre, measured against the clip's own peak.
    const auto loud =
        std::count_if(s.begin(), s.end(), [peak](uint8_t v) { return 8 * Deviation(v) >= peak; });
    EXPECT_GE(loud, static_cast<std::ptrdiff_t>(s.size() / 8));
  }
}

// The mixer reads a clip's samples as (sample - 128) / 128.
sounds::TRatedSignal SignalOf(const TClipCase& c) {
  return {sounds::FromUnsigned8(SamplesOf(c.Id)), static_cast<int32_t>(c.Rate)};
}

sounds::TLevels LevelsOf(const TClipCase& c) {
  const sounds::TRatedSignal clip = SignalOf(c);
  return sounds::MeasureLevels(clip.Signal, clip.Rate);
}

// The mixer adds its five channels. No clip peaks above half of full scale,
// so any two effects overlap without clipping (a shot and the crash it
// causes, a crash while thrusting ...); and the five started at once stay
// below full scale with room for a resampler's overshoot.
TEST(SoundClipTest, ClipsLeaveHeadroomForOverlap) {
  std::vector<sounds::TRatedSignal> all;
  for (const TClipCase& c : Clips) {
    SCOPED_TRACE(c.Name);
    all.push_back(SignalOf(c));
    EXPECT_LE(LevelsOf(c).Peak, 0.5);
  }
  for (const int32_t rate : {22050, 44100, 48000}) {
    EXPECT_LT(sounds::MeasureLevels(sounds::MixedAtOnce(all, rate), rate).Peak, 0.9) << rate << " Hz";
  }
}

// Loudness as the ear weighs it (A-weighted, the loudest 100 ms of each
// clip): the crash is at least as loud as the shot it follows; the four
// effects that punctuate play lie within 3 dB of each other, none too quiet
// to hear at the default volume; the thrust, held for seconds, is a bed well
// under all of them that can still be heard.
TEST(SoundClipTest, LoudnessIsBalanced) {
  std::map<std::string, double> loudness;
  for (const TClipCase& c : Clips) loudness[c.Name] = LevelsOf(c).LoudestDb;
  SCOPED_TRACE(::testing::PrintToString(loudness));
  EXPECT_GE(loudness["crash"], loudness["phaser"]);
  double quietest = 0.0, loudest = -200.0;
  for (const char* effect : {"crash", "hyperspace", "phaser", "bonus"}) {
    quietest = std::min(quietest, loudness[effect]);
    loudest = std::max(loudest, loudness[effect]);
  }
  EXPECT_LE(loudest - quietest, 3.0);
  EXPECT_GE(quietest, -24.0);
  EXPECT_LE(loudness["thrust"], quietest - 8.0);
  EXPECT_GE(loudness["thrust"], -40.0);
}

// While thrust is held the game restarts the clip every 40 ms frame, so its
// first 441 samples (40 ms at 11025 Hz) play as a loop: the step from the
// last of them back to the first must be small, and so must every step of
// the loop as played, or each frame carries a click.
TEST(SoundClipTest, ThrustsFirstFortyMillisecondsLoopWithoutAJump) {
  constexpr size_t Loop = 441;
  const std::vector<uint8_t> s = SamplesOf(3);
  ASSERT_GT(s.size(), 2 * Loop);
  int32_t peak = 0, widestStep = 0, clipPeak = 0;
  for (size_t i = 0; i < Loop; ++i) {
    peak = std::max(peak, Deviation(s[i]));
    widestStep = std::max(widestStep, std::abs(s[(i + 1) % Loop] - s[i]));
  }
  for (uint8_t v : s) clipPeak = std::max(clipPeak, Deviation(v));
  ASSERT_EQ(peak, clipPeak) << "the held-thrust loop is quieter than the clip's tail";
  const int32_t seam = std::abs(s[Loop - 1] - s[0]);
  EXPECT_LE(seam, peak / 10) << "s[440] " << int(s[Loop - 1]) << ", s[0] " << int(s[0]);
  EXPECT_LE(widestStep, peak / 4) << "a rumble has no steps this steep";
  // A restart a little after the frame (timer jitter) still lands close to the start.
  for (size_t late = Loop; late < Loop + 40; ++late) {
    EXPECT_LE(std::abs(s[late] - s[late - Loop]), 2) << "sample " << late;
  }
}

}  // namespace
}  // namespace pebblon
