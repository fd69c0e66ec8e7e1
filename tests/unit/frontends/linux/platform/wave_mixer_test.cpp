// wave_mixer_test.cpp -- the mixer on SDL's disk driver: what reaches the
// output when clips are started, restarted, mixed, silenced and turned down,
// and outputs that stall, go away, come back or never open.
#include "wave_fixture.h"
#include "wave_mixer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>

namespace pebblon::test {
namespace {

using namespace std::chrono_literals;

constexpr int64_t FramesPerMs = TDiskOutput::Rate / 1000;

bool Near(int32_t level, int32_t want, int32_t tolerance = 600) {
  return std::abs(level - want) <= tolerance;
}

// Runs at least minMs long: transitions leave one-block runs in between.
std::vector<TRun> LongRuns(const std::vector<int16_t>& samples, int32_t minMs = 30) {
  std::vector<TRun> runs;
  for (const TRun& run : LevelRuns(samples))
    if (run.Frames >= minMs * FramesPerMs) runs.push_back(run);
  return runs;
}

int32_t Peak(const std::vector<int16_t>& samples) {
  int32_t peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int32_t{s}));
  return peak;
}

class WaveMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer = TWaveMix::Create();
    ASSERT_EQ(Mixer->WaitWhileOpening(10s), TOutputState::Open);
    Mixer->SetVolume(65535);
    // Let the output start before anything plays, so a clip never lands in
    // the file's first bytes by accident.
    ASSERT_TRUE(Output.WaitForFrames(50 * FramesPerMs));
  }
  void TearDown() override {
    for (TWaveHandle wave : Waves) Mixer->FreeWave(wave);
    Mixer.reset();
  }

  TWaveHandle Open(const std::vector<uint8_t>& image) {
    TWaveHandle wave = Mixer->OpenWave(image.data(), image.size(), 0);
    if (wave != NoWave) Waves.push_back(wave);
    return wave;
  }

  // Waits until ms of output exist beyond what there is now, then reads all.
  std::vector<int16_t> ReadAfter(int32_t ms) {
    EXPECT_TRUE(Output.WaitForFrames(Output.FramesWritten() + ms * FramesPerMs));
    return Output.Left();
  }

  TDiskOutput Output;
  std::unique_ptr<TWaveMix> Mixer;
  std::vector<TWaveHandle> Waves;
};

TEST_F(WaveMixerTest, OpensFiveChannelsAtTheOutputFormat) {
  const TOutputFormat format = Mixer->Format();
  EXPECT_EQ(format.Rate, 44100);
  EXPECT_EQ(format.Channels, 2);
  // One mix step must stay well inside a 40 ms frame.
  EXPECT_LE(format.BufferSamples * 1000 / format.Rate, 20);
  EXPECT_FALSE(Mixer->Activated());
}

TEST_F(WaveMixerTest, ClipPlaysOnceWholeAndConvertedToTheOutputRate) {
  Mixer->SetActivated(true);
  Mixer->Play(2, Open(MarkerClip(100, 400)));
  const std::vector<TRun> runs = LongRuns(ReadAfter(1500));
  // silence, head, body, silence: once, not looped, nothing cut.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_TRUE(Near(runs[0].Level, 0));
  EXPECT_TRUE(Near(runs[1].Level, OutHigh)) << runs[1].Level;
  EXPECT_TRUE(Near(runs[2].Level, OutLow)) << runs[2].Level;
  EXPECT_TRUE(Near(runs[3].Level, 0));
  EXPECT_NEAR(static_cast<double>(runs[1].Frames + runs[2].Frames) / FramesPerMs, 500.0, 12.0);
}

TEST_F(WaveMixerTest, SecondStartOnTheSameChannelCutsTheFirstAndRestarts) {
  Mixer->SetActivated(true);
  TWaveHandle clip = Open(MarkerClip(100, 1900));
  Mixer->Play(3, clip);
  std::this_thread::sleep_for(300ms);
  Mixer->Play(3, clip);
  const std::vector<int16_t> out = ReadAfter(2600);
  const std::vector<TRun> runs = LongRuns(out);

  // Two heads, never the two clips on top of each other (the resampler
  // rings at the steps, so compare 5 ms levels, not single samples).
  for (const TRun& run : LevelRuns(out)) EXPECT_LT(run.Level, OutHigh + OutLow / 2);
  std::vector<TRun> heads;
  for (const TRun& run : runs)
    if (Near(run.Level, OutHigh)) heads.push_back(run);
  ASSERT_EQ(heads.size(), 2u);
  // The sound never stops between the two starts, and after the second one
  // the whole clip plays: the first was cut, not finished.
  const TRun& last = runs.back();
  EXPECT_TRUE(Near(last.Level, 0));
  const int64_t firstSpan = heads[1].Start - heads[0].Start;
  const int64_t secondSpan = last.Start - heads[1].Start;
  EXPECT_LT(firstSpan, 1900 * FramesPerMs) << "the second start came too late to test a cut";
  EXPECT_NEAR(static_cast<double>(secondSpan) / FramesPerMs, 2000.0, 15.0);
  for (int64_t i = heads[0].Start; i < last.Start - 10 * FramesPerMs; i += 5 * FramesPerMs)
    EXPECT_GT(out[static_cast<size_t>(i)], OutLow / 2) << "silence at frame " << i;
}

TEST_F(WaveMixerTest, TwoChannelsAreMixed) {
  Mixer->SetActivated(true);
  TWaveHandle clip = Open(MarkerClip(0, 1000));
  Mixer->Play(0, clip);
  Mixer->Play(4, clip);
  const std::vector<TRun> runs = LongRuns(ReadAfter(1500));
  const bool summed = std::any_of(runs.begin(), runs.end(), [](const TRun& run) {
    return Near(run.Level, 2 * OutLow) && run.Frames >= 500 * FramesPerMs;
  });
  EXPECT_TRUE(summed);
}

TEST_F(WaveMixerTest, NothingPlaysWhileDeactivatedAndNothingComesLater) {
  TWaveHandle clip = Open(MarkerClip(100, 300));
  for (int32_t channel = 0; channel < TWaveMix::ChannelCount; ++channel)
    Mixer->Play(channel, clip);
  std::this_thread::sleep_for(200ms);
  Mixer->SetActivated(true);
  const std::vector<int16_t> out = ReadAfter(1000);
  EXPECT_EQ(Peak(out), 0);
}

TEST_F(WaveMixerTest, DeactivationStopsWhatPlays) {
  Mixer->SetActivated(true);
  Mixer->Play(1, Open(MarkerClip(0, 3000)));
  ASSERT_TRUE(Output.WaitForFrames(Output.FramesWritten() + 200 * FramesPerMs));
  Mixer->SetActivated(false);
  Mixer->SetActivated(true);
  const std::vector<TRun> runs = LongRuns(ReadAfter(3500));
  ASSERT_GE(runs.size(), 3u);
  EXPECT_TRUE(Near(runs[1].Level, OutLow));
  EXPECT_LT(runs[1].Frames, 2500 * FramesPerMs);
  EXPECT_TRUE(Near(runs.back().Level, 0));
}

TEST_F(WaveMixerTest, OutOfRangeChannelsAndMissingWavesPlayNothing) {
  Mixer->SetActivated(true);
  TWaveHandle clip = Open(MarkerClip(100, 300));
  Mixer->Play(5, clip);
  Mixer->Play(-1, clip);
  Mixer->Play(0, NoWave);
  EXPECT_EQ(Peak(ReadAfter(800)), 0);
}

TEST_F(WaveMixerTest, OutputVolumeScalesTheOutput) {
  Mixer->SetActivated(true);
  TWaveHandle clip = Open(MarkerClip(0, 300));
  struct TCase {
    uint16_t Level;
    double Share;
  };
  // 100 %, 70 % and 0 % as the game's volume setting gives them.
  for (const TCase& c : {TCase{65535, 1.0}, TCase{45874, 0.7}, TCase{0, 0.0}}) {
    Mixer->SetVolume(c.Level);
    const int64_t from = Output.FramesWritten();
    Mixer->Play(0, clip);
    const std::vector<int16_t> all = ReadAfter(700);
    const std::vector<int16_t> out(all.begin() + from, all.end());
    if (c.Share == 0.0) {
      EXPECT_EQ(Peak(out), 0);
      continue;
    }
    std::vector<TRun> runs = LongRuns(out);
    const auto loudest = std::max_element(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) {
      return a.Level < b.Level;
    });
    ASSERT_NE(loudest, runs.end()) << c.Level;
    EXPECT_NEAR(loudest->Level / static_cast<double>(OutLow), c.Share, 0.02) << c.Level;
  }
  Mixer->SetVolume(19660);
  EXPECT_NEAR(Mixer->Volume() / 65535.0, 0.3, 0.005);
}

TEST_F(WaveMixerTest, ImagesThatAreNotWavesDoNotOpen) {
  std::vector<uint8_t> good = MarkerClip(0, 100);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
  std::vector<uint8_t> notRiff = good;
  notRiff[0] = 'X';
  std::vector<uint8_t> noise(500, 0x5a);
  for (const auto* image : {&truncated, &notRiff, &noise})
    EXPECT_EQ(Mixer->OpenWave(image->data(), image->size(), 0), NoWave);
  EXPECT_EQ(Mixer->OpenWave(nullptr, 100, 0), NoWave);
  EXPECT_NE(Open(good), NoWave);
}

// Waits until SDL's audio is gone again (an abandoned open closes what it
// opened on its own thread).
bool AudioQuitWithin(std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Waits until the mixer's output is in `state`; false on time-out.
bool ReachesState(const TWaveMix& mixer, TOutputState state, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (mixer.State() != state) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Reads a named pipe as a sound server takes samples; can stop reading for
// a while (a hung server) and hang up (a server gone).
class TPipeReader {
 public:
  explicit TPipeReader(std::string path) : Path(std::move(path)) {}
  ~TPipeReader() { Join(); }
  // Opens the pipe (waiting for the writer), reads `frames` frames (or up
  // to the writer's close), stalls for `stall`, then closes.
  void Start(int64_t frames, std::chrono::milliseconds stall) {
    Thread = std::thread([this, frames, stall] {
      const int fd = open(Path.c_str(), O_RDONLY);
      char buffer[4096];
      for (int64_t got = 0; got < frames * 4;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        Bytes.insert(Bytes.end(), buffer, buffer + n);
        got += n;
      }
      std::this_thread::sleep_for(stall);
      close(fd);
      Closed = true;
    });
  }
  void Join() {
    if (Thread.joinable()) Thread.join();
  }
  // The peak of what was read (after Join).
  int32_t Peak() const {
    int32_t peak = 0;
    for (size_t i = 0; i + 1 < Bytes.size(); i += 2) {
      const auto sample = static_cast<int16_t>(static_cast<uint8_t>(Bytes[i]) | Bytes[i + 1] << 8);
      peak = std::max(peak, std::abs(int32_t{sample}));
    }
    return peak;
  }
  std::atomic<bool> Closed{false};

 private:
  std::vector<char> Bytes;
  std::string Path;
  std::thread Thread;
};

// The output stalls (its reader stops reading, as a hung sound server does)
// and then goes away (the reader closes, as a server that died): the mixer's
// audio thread is stuck in its write or finds the device lost, and the
// game's calls must not wait for it meanwhile. When a reader comes back,
// the output opens again and plays.
TEST(WaveOutputLossTest, AStalledOrLostOutputNeverHoldsTheGameAndComesBack) {
  // A sound server's socket never raises SIGPIPE in the game; SDL's disk
  // driver writing to a pipe whose reader left would.
  std::signal(SIGPIPE, SIG_IGN);
  TDiskOutput folder;
  const std::string fifo = folder.Folder + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
  TPipeReader first(fifo);
  first.Start(300 * FramesPerMs, 1500ms);  // 0.3 s of output, 1.5 s of nothing, gone
  std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
  ASSERT_EQ(mixer->WaitWhileOpening(10s), TOutputState::Open);
  const std::vector<uint8_t> image = MarkerClip(50, 200);
  TWaveHandle clip = mixer->OpenWave(image.data(), image.size(), 0);
  ASSERT_NE(clip, NoWave);

  using Clock = std::chrono::steady_clock;
  Clock::duration longest{};
  const auto end = Clock::now() + 3s;
  for (int32_t frame = 0; Clock::now() < end; ++frame) {
    const auto start = Clock::now();
    mixer->SetActivated(frame % 50 != 49);  // now and then in the background
    mixer->Play(frame % 5, clip);
    mixer->SetVolume(static_cast<uint16_t>(frame * 997));
    longest = std::max(longest, Clock::now() - start);
    std::this_thread::sleep_for(10ms);
  }
  first.Join();
  EXPECT_TRUE(first.Closed);
  // A call that waited on the stalled write would take the whole 1.5 s.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 500);
  EXPECT_TRUE(ReachesState(*mixer, TOutputState::Lost, 5s));

  // A reader again: the output opens once more and a sound plays on it.
  mixer->SetVolume(65535);
  mixer->SetActivated(true);
  TPipeReader second(fifo);
  second.Start(INT64_MAX / 8, 0ms);  // until the mixer closes the output
  ASSERT_TRUE(ReachesState(*mixer, TOutputState::Open, 10s));
  std::this_thread::sleep_for(100ms);
  mixer->Play(0, clip);
  std::this_thread::sleep_for(1000ms);
  mixer->FreeWave(clip);
  mixer.reset();
  second.Join();
  EXPECT_GT(second.Peak(), OutLow / 2) << "nothing played on the output opened again";
  EXPECT_TRUE(AudioQuitWithin(5s));
}

// An output whose open hangs (SDL's disk driver opening a pipe nobody reads,
// as a sound server that does not answer): the mixer exists at once, plays
// nothing, reports that the output does not answer, and its close does not
// wait for the open.
TEST(WaveOutputHungTest, AHungOpenHoldsNeitherTheStartNorTheClose) {
  std::signal(SIGPIPE, SIG_IGN);  // as above
  TDiskOutput folder;
  const std::string fifo = folder.Folder + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
  const std::vector<uint8_t> image = MarkerClip(50, 200);
  const TWaveHandle clip = mixer->OpenWave(image.data(), image.size(), 0);
  mixer->SetActivated(true);
  mixer->Play(0, clip);
  mixer->SetVolume(30000);
  EXPECT_LT(Clock::now() - started, 500ms) << "the mixer waited for its output";
  EXPECT_EQ(mixer->State(), TOutputState::Opening);
  EXPECT_TRUE(ReachesState(*mixer, TOutputState::NotAnswering, 10s));

  const auto closing = Clock::now();
  mixer.reset();
  EXPECT_LT(Clock::now() - closing, 500ms) << "the close waited for the open";

  // The open finishes later (a reader comes): what it opened is closed again.
  TPipeReader late(fifo);
  late.Start(1, 0ms);
  late.Join();
  EXPECT_TRUE(AudioQuitWithin(10s));
}

// Outputs that cannot open: a driver SDL does not have, and the disk driver
// with a file that cannot be made. Sound is off for good, and SDL's audio
// is left as it was.
TEST(WaveOutputTest, AnOutputThatCannotOpenFails) {
  TDiskOutput folder;
  for (const auto& [driver, file] : {std::pair{"no-such-driver", ""}, {"disk", "/nonexistent/out.raw"}}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", file, 1);
    std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
    EXPECT_EQ(mixer->WaitWhileOpening(10s), TOutputState::Failed) << driver;
    const std::vector<uint8_t> image = MarkerClip(0, 100);
    mixer->SetActivated(true);
    mixer->Play(0, mixer->OpenWave(image.data(), image.size(), 0));
    // The volume still acts: the setting is the program's, not the output's.
    mixer->SetVolume(100);
    EXPECT_EQ(mixer->Volume(), 100) << driver;
    mixer.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << driver;
  }
}

TEST(WaveOutputTest, DriversThatPlayCountAsAvailable) {
  for (const char* driver : {"dummy", "disk"}) {
    TDiskOutput output;  // a file for the disk driver
    setenv("SDL_AUDIODRIVER", driver, 1);
    EXPECT_TRUE(SoundOutputAvailable()) << driver;
    std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
    EXPECT_EQ(mixer->WaitWhileOpening(10s), TOutputState::Open) << driver;
    mixer.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << driver;
  }
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SoundOutputAvailable();
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(SoundOutputAvailable()) << "a failed output still counts";
  CloseProbedOutput();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The mixer takes over the output the check began to open: one device, and
// closing the mixer closes it.
TEST(WaveOutputTest, TheMixerTakesOverTheCheckedOutput) {
  TDiskOutput output;
  ASSERT_TRUE(SoundOutputAvailable());
  ASSERT_TRUE(output.WaitForFrames(10 * FramesPerMs));
  std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
  ASSERT_EQ(mixer->WaitWhileOpening(10s), TOutputState::Open);
  const std::vector<uint8_t> image = MarkerClip(0, 200);
  TWaveHandle clip = mixer->OpenWave(image.data(), image.size(), 0);
  mixer->SetActivated(true);
  mixer->Play(0, clip);
  ASSERT_TRUE(output.WaitForFrames(output.FramesWritten() + 400 * FramesPerMs));
  const std::vector<int16_t> out = output.Left();
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int16_t s) { return s != 0; }));
  mixer->FreeWave(clip);
  mixer.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  CloseProbedOutput();  // nothing left to close
}

}  // namespace
}  // namespace pebblon::test
