// win_clock_test.cpp -- the frame wait: sleeps rather than spins, wakes for a
// message, keeps WM_QUIT for WinMain's loop, translates the main window's
// shortcuts only.
#include "win_clock.h"

#include "test_windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace pebblon {
namespace {

struct TUntilCase {
  uint32_t WakeAt;
  uint32_t Now;
  int32_t Left;
};

TEST(MsUntilTest, CountsAcrossThe32BitWrap) {
  const TUntilCase cases[] = {
      {140, 100, 40},
      {100, 140, -40},
      {100, 100, 0},
      {24, 0xFFFFFFF0U, 40},              // the timer wraps during the wait
      {0xFFFFFFF0U, 24, -40},             // a wake time just before the wrap has passed
      {0x7FFFFFFFU, 0, 0x7FFFFFFF},       // half the circle ahead: still to come
      {0x80000000U, 0, INT32_MIN},        // one more: counts as passed
      {0x80000010U, 0x10U, INT32_MIN},
  };
  for (const TUntilCase& c : cases)
    EXPECT_EQ(MsUntil(c.WakeAt, c.Now), c.Left) << "wake at " << c.WakeAt << ", now " << c.Now;
}

uint32_t WrapOffset = 0;
uint32_t ShiftedTime() { return timeGetTime() + WrapOffset; }

// The game's frame wait started 16 ms before the timer wraps: it sleeps its
// 100 ms through the wrap like any other.
TEST(WinClockWrapTest, AWaitAcrossTheWrapSleepsToItsEnd) {
  WrapOffset = 0xFFFFFFF0U - timeGetTime();
  TWinClock clock(ShiftedTime);
  const uint32_t t0 = clock.TimeMs();
  const uint32_t wakeAt = t0 + 100;
  ASSERT_LT(wakeAt, t0) << "the wake time does not lie past the wrap";
  const int64_t startNs = WinMonotonicNs();
  int calls = 0;
  while (clock.TimeMs() - t0 < 100 && calls < 1000) {
    clock.PumpMessages(wakeAt);
    ++calls;
  }
  EXPECT_GE(WinMonotonicNs() - startNs, 90'000'000) << "the wait ended before its time";
  EXPECT_LE(calls, 20) << "the wait took its wake time for passed";
}

int64_t ProcessCpuNs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ns = [](const FILETIME& t) {
    return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime) * 100;
  };
  return ns(kernel) + ns(user);
}

class WinClockTest : public ::testing::Test {
 protected:
  void SetUp() override { DrainQueue(); }
  void TearDown() override { DrainQueue(); }

  TWinClock Clock;
};

// The frame wait of the game loop: call until the wake time has passed. A
// sleep needs a few calls and little processor time; a spin would need
// thousands of calls and the whole wait's time.
TEST_F(WinClockTest, WaitingForTheWakeTimeSleeps) {
  const uint32_t wakeAt = Clock.TimeMs() + 300;
  const int64_t cpuBefore = ProcessCpuNs();
  const int64_t startNs = WinMonotonicNs();
  int calls = 0;
  while (MsUntil(wakeAt, Clock.TimeMs()) > 0 && calls < 100000) {
    Clock.PumpMessages(wakeAt);
    ++calls;
  }
  const int64_t elapsedNs = WinMonotonicNs() - startNs;
  const int64_t cpuNs = ProcessCpuNs() - cpuBefore;
  EXPECT_GE(elapsedNs, 250'000'000) << "returned long before its wake time";
  EXPECT_LE(calls, 30) << "woke up " << calls << " times in " << elapsedNs / 1000000 << " ms";
  EXPECT_LT(cpuNs, elapsedNs / 2) << "busy for " << cpuNs / 1000000 << " ms of " << elapsedNs / 1000000;
}

TEST_F(WinClockTest, APassedWakeTimeOnlyHandlesWhatIsPending) {
  // Just passed, and passed 24 days ago (which an unsigned comparison would
  // take for a wake time 24 days ahead).
  const int64_t startNs = WinMonotonicNs();
  Clock.PumpMessages(Clock.TimeMs() - 1);
  Clock.PumpMessages(Clock.TimeMs() - 0x7FFF0000U);
  // Only a hang is caught: such a wait would not come back for weeks.
  EXPECT_LT(WinMonotonicNs() - startNs, 5'000'000'000);
  EXPECT_LE(Clock.LastWait().DeadlineNs, Clock.LastWait().ReturnNs);
}

TEST_F(WinClockTest, APostedMessageIsDispatchedWithoutWaitingOut) {
  TTestWindow window;
  PostMessageW(window.Handle(), WM_APP, 7, 0);
  const uint32_t start = Clock.TimeMs();
  Clock.PumpMessages(start + 20000);
  EXPECT_EQ(window.Count(WM_APP), 1);
  EXPECT_EQ(window.LastWParam(WM_APP), 7U);
  EXPECT_LT(Clock.TimeMs() - start, 10000U) << "slept on with a message handled";
}

TEST_F(WinClockTest, AMessageFromAnotherThreadEndsTheSleep) {
  TTestWindow window;
  const HWND handle = window.Handle();
  std::thread poster([handle] {
    Sleep(100);
    PostMessageW(handle, WM_APP, 0, 0);
  });
  const uint32_t start = Clock.TimeMs();
  while (window.Count(WM_APP) == 0 && Clock.TimeMs() - start < 20000) Clock.PumpMessages(start + 20000);
  poster.join();
  EXPECT_EQ(window.Count(WM_APP), 1);
  EXPECT_LT(Clock.TimeMs() - start, 10000U) << "the message did not wake the wait";
}

// A flood of messages (here a window that posts itself another with every
// one) holds a wait for at most about a frame past its wake time.
TEST_F(WinClockTest, AFloodOfMessagesDoesNotHoldTheWaitForever) {
  TTestWindow window;
  window.OnMessage(WM_APP, [](TTestWindow& w, WPARAM, LPARAM, void*) { PostMessageW(w.Handle(), WM_APP, 0, 0); },
                   nullptr);
  PostMessageW(window.Handle(), WM_APP, 0, 0);
  const uint32_t start = Clock.TimeMs();
  Clock.PumpMessages(start + 10);
  EXPECT_GT(window.Count(WM_APP), 1);
  EXPECT_LT(Clock.TimeMs() - start, 5000U);
  window.OnMessage(WM_APP, [](TTestWindow&, WPARAM, LPARAM, void*) {}, nullptr);
}

// WinMain's loop may lie below a running game: a WM_QUIT the game's wait
// takes ends that loop as soon as it runs again.
TEST_F(WinClockTest, AQuitTakenByAWaitEndsTheMessageLoop) {
  TTestWindow window;
  Clock.PostQuit(7);
  PostMessageW(window.Handle(), WM_APP, 0, 0);
  Clock.PumpMessages(Clock.TimeMs());
  EXPECT_EQ(window.Count(WM_APP), 1) << "messages besides the quit are still handled";
  // Were the quit lost, the loop would wait forever: a late quit of another
  // code ends it then.
  const DWORD thread = GetCurrentThreadId();
  std::atomic<bool> done{false};
  std::thread rescue([thread, &done] {
    for (int i = 0; i < 100 && !done; ++i) Sleep(50);
    if (!done) PostThreadMessageW(thread, WM_QUIT, 99, 0);
  });
  const int code = Clock.RunMessageLoop();
  done = true;
  rescue.join();
  EXPECT_EQ(code, 7);
}

TEST_F(WinClockTest, TheMessageLoopHandlesMessagesUntilTheQuit) {
  TTestWindow window;
  PostMessageW(window.Handle(), WM_APP, 0, 0);
  PostMessageW(window.Handle(), WM_APP, 0, 0);
  Clock.PostQuit(3);
  EXPECT_EQ(Clock.RunMessageLoop(), 3);
  EXPECT_EQ(window.Count(WM_APP), 2);
}

TEST_F(WinClockTest, ShortcutsAreTranslatedForTheMainWindowOnly) {
  TTestWindow main;
  TTestWindow other;  // the help, a dialog
  ACCEL shortcuts[] = {{FVIRTKEY, VK_F2, 101}, {FVIRTKEY | FCONTROL, 'Q', 102}};
  HACCEL table = CreateAcceleratorTableW(shortcuts, 2);
  ASSERT_NE(table, nullptr);
  Clock.SetAccelerators(main.Handle(), table);

  PostMessageW(main.Handle(), WM_KEYDOWN, VK_F2, 1);
  Clock.PumpMessages(Clock.TimeMs());
  EXPECT_EQ(main.Count(WM_COMMAND), 1);
  EXPECT_EQ(LOWORD(main.LastWParam(WM_COMMAND)), 101);
  EXPECT_EQ(main.Count(WM_KEYDOWN), 0) << "a translated key is not dispatched too";

  PostMessageW(other.Handle(), WM_KEYDOWN, VK_F2, 1);
  Clock.PumpMessages(Clock.TimeMs());
  EXPECT_EQ(main.Count(WM_COMMAND), 1) << "a key typed elsewhere started a command";
  EXPECT_EQ(other.Count(WM_KEYDOWN), 1);

  Clock.SetAccelerators(nullptr, nullptr);
  DestroyAcceleratorTable(table);
}

TEST_F(WinClockTest, TheActiveModelessDialogGetsItsKeysThroughIsDialogMessage) {
  TTestWindow dialog;
  int asked = 0;
  Clock.SetActiveDialogSource([&] {
    ++asked;
    return dialog.Handle();
  });
  // IsDialogMessage handles (and dispatches) a key message of the dialog.
  PostMessageW(dialog.Handle(), WM_KEYDOWN, 'A', 1);
  Clock.PumpMessages(Clock.TimeMs());
  EXPECT_GE(asked, 1);
  EXPECT_EQ(dialog.Count(WM_KEYDOWN), 1);
  Clock.SetActiveDialogSource(nullptr);
}

}  // namespace
}  // namespace pebblon
