// win_frame_log_test.cpp -- the Windows game's timing log: the lines the
// clock's waits give; the variable's path (a Unix one under Wine).
#include "win_frame_log.h"

#include "win_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pebblon {
namespace {

void SetLogVariable(const std::wstring& value) { _wputenv_s(L"PEBBLON_FRAME_LOG", value.c_str()); }

// The end-to-end tests, on the Linux host, name the log by its Unix path,
// which Wine's file functions take as it is.
TEST(WinFrameLogTest, UnderWineAUnixPathNamesTheFile) {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  using TUnixFileName = char* (*)(const WCHAR*);
  auto unixFileName = reinterpret_cast<TUnixFileName>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "wine_get_unix_file_name")));
  if (unixFileName == nullptr) GTEST_SKIP() << "not under Wine";
  const std::filesystem::path path = std::filesystem::temp_directory_path() / L"pebblon_unix_path.log";
  char* unixPath = unixFileName(path.wstring().c_str());
  ASSERT_NE(unixPath, nullptr);
  const std::string unixName(unixPath);
  HeapFree(GetProcessHeap(), 0, unixPath);
  ASSERT_EQ(unixName.front(), '/') << unixName;

  TWinClock clock;
  SetLogVariable(std::wstring(unixName.begin(), unixName.end()));
  auto log = OpenWinFrameLog(clock);
  SetLogVariable(L"");
  ASSERT_NE(log, nullptr) << unixName;
  log->FrameDone(TFramePhase::play);
  log.reset();
  EXPECT_GT(std::filesystem::file_size(path), 0U) << "written elsewhere than " << unixName;
  std::filesystem::remove(path);
}

TEST(WinFrameLogTest, WritesTheFramesOfTheClocksWaits) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / L"pebblon_win_frame_log.log";
  TWinClock clock;
  SetLogVariable(L"");
  EXPECT_EQ(OpenWinFrameLog(clock), nullptr) << "no variable, no log";
  SetLogVariable(path.wstring());
  auto log = OpenWinFrameLog(clock);
  SetLogVariable(L"");
  ASSERT_NE(log, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    const uint32_t t0 = clock.TimeMs();
    while (MsUntil(t0 + 40, clock.TimeMs()) > 0) clock.PumpMessages(t0 + 40);
    { TFrameLog::TTimed paint(log.get(), TFrameLog::TSpan::paint); }
    log->FrameDone(TFramePhase::play);
  }
  log->Shown();
  log.reset();

  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::filesystem::remove(path);
  const std::string lines = text.str();
  EXPECT_EQ(lines.find('\r'), std::string::npos) << "line ends differ from the Linux game's";
  std::istringstream reader(lines);
  std::string line;
  long long previous = 0;
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(std::getline(reader, line));
    long long at = 0, late = -1, work = -1, paint = -1, update = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "frame %lld late %lld work %lld paint %lld update %lld", &at, &late, &work,
                          &paint, &update),
              5)
        << line;
    // The wait returned once the timer had reached its wake time, which the
    // log knows to within the timer's millisecond.
    EXPECT_GE(late, -1000) << line;
    EXPECT_GE(work, 0) << line;
    EXPECT_GE(paint, 0) << line;
    EXPECT_EQ(update, 0) << line;
    // About 40 ms apart; only the order is checked here (bench/ measures).
    EXPECT_GT(at, previous) << line;
    previous = at;
  }
  ASSERT_TRUE(std::getline(reader, line));
  EXPECT_TRUE(line.starts_with("shown ")) << line;
}

}  // namespace
}  // namespace pebblon
