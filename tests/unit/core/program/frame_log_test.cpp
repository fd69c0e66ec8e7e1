// frame_log_test.cpp -- the timing log's lines, on a clock the test moves.
#include "frame_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pebblon {
namespace {

// Drives the timing log with a clock that stands still until a test moves it, then reads the log's
// file back as text. The fixture sets the clock to 0 before each test and gives the test a
// temporary file named after it. Clock values are nanoseconds while the log writes microseconds,
// so 5'000'000 appears as frame 5000.
int64_t FakeNowNs = 0;
int64_t FakeClock() { return FakeNowNs; }

class FrameLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeNowNs = 0;
    Path = std::filesystem::temp_directory_path() /
           ("pebblon_frame_log_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            ".log");
  }
  void TearDown() override { std::filesystem::remove(Path); }

  std::FILE* Open() const { return std::fopen(Path.string().c_str(), "wb"); }
  // Opens the file afresh on each call, so it sees only what has already left the log's own
  // buffer.
  std::string Text() const {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path Path;
};

TEST_F(FrameLogTest, EachFrameGivesItsWaitWorkAndSpansInMicroseconds) {
  TFrameLog log(Open(), FakeClock);
  FakeNowNs = 5'000'000;
  log.FrameDone(TFramePhase::play);  // no wait watched yet: late and work 0

  TWaitTiming wait;
  // The lambda refers to the local wait, so assigning to it below changes what the log is told at
  // the next frame.
  log.WatchWaits([&wait] { return wait; });
  wait = {100'000'000, 101'500'000};  // returned 1.5 ms after its deadline
  FakeNowNs = 100'000'000;
  {
    TFrameLog::TTimed update(&log, TFrameLog::TSpan::update);
    FakeNowNs += 2'000'000;
    {
      // This span is nested, so its 3 ms count in both: paint gets 3000, update 2000 + 3000 =
      // 5000.
      TFrameLog::TTimed paint(&log, TFrameLog::TSpan::paint);
      FakeNowNs += 3'000'000;
    }
  }
  // Work runs from the wait's return to the end of the frame: 110 - 101.5 ms gives 8500.
  FakeNowNs = 110'000'000;
  log.FrameDone(TFramePhase::crash);
  // The spans start again from 0 with every frame.
  FakeNowNs = 150'000'000;
  // The wait is unchanged, so late stays 1500 and work grows to 150 - 101.5 ms, or 48500.
  log.FrameDone(TFramePhase::play);

  EXPECT_EQ(Text(),
            "frame 5000 late 0 work 0 paint 0 update 0\n"
            "frame 110000 late 1500 work 8500 paint 3000 update 5000\n"
            "frame 150000 late 1500 work 48500 paint 0 update 0\n");
}

TEST_F(FrameLogTest, ShownIsWrittenOnceInMicrosecondsSinceTheEpoch) {
  {
    TFrameLog log(Open(), FakeClock);
    log.Shown();
    log.FrameDone(TFramePhase::play);
    log.Shown();
  }
  long long shown = 0;
  const std::string text = Text();
  ASSERT_EQ(std::sscanf(text.c_str(), "shown %lld\nframe ", &shown), 1) << text;
  // The fake clock still stands at 0, so a value this large has to come from real time.
  EXPECT_GT(shown, 1'600'000'000LL * 1'000'000) << "not microseconds since 1970";
  // The search starts at 1 to skip the line at the start of the text; a hit would be a second one.
  EXPECT_EQ(text.find("shown", 1), std::string::npos) << text;
}

// A log read while the game still runs (or after it was killed) holds every
// frame written so far, not only what filled a buffer.
TEST_F(FrameLogTest, EachFrameIsInTheFileAsItIsWritten) {
  TFrameLog log(Open(), FakeClock);
  for (int frame = 1; frame <= 3; ++frame) {
    log.FrameDone(TFramePhase::play);
    const std::string text = Text();
    size_t lines = 0;
    for (size_t at = text.find("frame "); at != std::string::npos; at = text.find("frame ", at + 1)) ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(frame)) << text;
    EXPECT_EQ(text.back(), '\n') << "a line cut short: " << text;
  }
}

// An empty value removes the variable on both platforms; _putenv_s does so by itself.
void SetLogVariable(const char* value) {
#ifdef _WIN32
  _putenv_s("PEBBLON_FRAME_LOG", value);
#else
  if (*value == '\0')
    unsetenv("PEBBLON_FRAME_LOG");
  else
    setenv("PEBBLON_FRAME_LOG", value, 1);
#endif
}

TEST_F(FrameLogTest, TheVariableNamesTheFileOrThereIsNoLog) {
  SetLogVariable("");
  EXPECT_EQ(TFrameLog::FromEnvironment(FakeClock), nullptr);
  // Opening a file for writing does not create its folder, so this path gives a log that cannot be
  // opened.
  const std::string missingFolder = (Path.parent_path() / "pebblon_no_such_folder" / "frames.log").string();
  SetLogVariable(missingFolder.c_str());
  EXPECT_EQ(TFrameLog::FromEnvironment(FakeClock), nullptr);
  SetLogVariable(Path.string().c_str());
  auto log = TFrameLog::FromEnvironment(FakeClock);
  // Cleared before the assertion, which leaves the test on failure and would otherwise let the
  // variable reach later tests.
  SetLogVariable("");
  ASSERT_NE(log, nullptr);
  log->FrameDone(TFramePhase::play);
  EXPECT_EQ(Text(), "frame 0 late 0 work 0 paint 0 update 0\n");
}

}  // namespace
}  // namespace pebblon
