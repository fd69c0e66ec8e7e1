// win_desktop_test.cpp -- what needs shown windows (run on a private Xvfb): keys
// count for the main window in front only; a second start raises the first;
// closing ends a pulled-down menu under which a game waits.
#include "instance_guard.h"
#include "win_clock.h"
#include "win_input.h"

#include "held_key.h"
#include "test_windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pebblon {
namespace {

// Handles messages until `done` holds or about five seconds have passed.
template <typename TDone>
bool PumpUntil(TWinClock& clock, TDone done) {
  const uint32_t start = clock.TimeMs();
  while (!done()) {
    if (clock.TimeMs() - start > 5000) return false;
    clock.PumpMessages(clock.TimeMs() + 20);
  }
  return true;
}

class WinDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DrainQueue();
    TTestWindow probe(L"probe", WS_OVERLAPPEDWINDOW);
    if (probe.Handle() == nullptr) FAIL() << "no window could be made: is DISPLAY set (Xvfb)?";
  }
  void TearDown() override { DrainQueue(); }

  TWinClock Clock;
};

TEST_F(WinDesktopTest, AHeldKeyCountsOnlyWhileTheMainWindowIsInFront) {
  TTestWindow main(L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  TTestWindow help(L"help", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  TWinInput input(main.Handle());
  SetForegroundWindow(main.Handle());
  ASSERT_TRUE(PumpUntil(Clock, [&] { return GetForegroundWindow() == main.Handle(); }));

  EXPECT_FALSE(input.KeyDown(VK_LEFT)) << "a key nobody holds";
  {
    THeldKey left(VK_LEFT);
    EXPECT_TRUE(PumpUntil(Clock, [&] { return input.KeyDown(VK_LEFT); })) << "the held key did not count";
    EXPECT_FALSE(input.KeyDown(VK_RIGHT));

    SetForegroundWindow(help.Handle());
    ASSERT_TRUE(PumpUntil(Clock, [&] { return GetForegroundWindow() == help.Handle(); }));
    ASSERT_TRUE(THeldKey::Down(VK_LEFT));
    EXPECT_FALSE(input.KeyDown(VK_LEFT)) << "a key typed into the help counted";

    SetForegroundWindow(main.Handle());
    ASSERT_TRUE(PumpUntil(Clock, [&] { return GetForegroundWindow() == main.Handle(); }));
    EXPECT_TRUE(input.KeyDown(VK_LEFT));
  }
  EXPECT_TRUE(PumpUntil(Clock, [&] { return !input.KeyDown(VK_LEFT); })) << "released, still down";
}

// The running game's application window: hidden, captioned "Pebblon".
struct TRaiseCase {
  const char* What;
  bool OwnMadeFirst;  // the z-order: the window made last is found first
  bool FirstMinimised;
};

TEST_F(WinDesktopTest, ASecondStartRaisesTheFirstAndKeepsItsTitle) {
  const TRaiseCase cases[] = {
      {"own window made last", false, false},
      {"own window made first", true, false},
      {"first minimised", false, true},
  };
  for (const TRaiseCase& c : cases) {
    SCOPED_TRACE(c.What);
    const DWORD firstStyle = c.FirstMinimised ? WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE : WS_POPUP;
    std::unique_ptr<TTestWindow> first, own;
    if (c.OwnMadeFirst) own = std::make_unique<TTestWindow>(L"Pebblon", WS_POPUP);
    first = std::make_unique<TTestWindow>(L"Pebblon", firstStyle);
    if (!c.OwnMadeFirst) own = std::make_unique<TTestWindow>(L"Pebblon", WS_POPUP);
    ASSERT_EQ(IsIconic(first->Handle()) != 0, c.FirstMinimised);
    const int moves = first->Count(WM_WINDOWPOSCHANGING);

    EXPECT_TRUE(RaiseFirstInstance(own->Handle()));

    char caption[32] = {};
    GetWindowTextA(own->Handle(), caption, sizeof(caption));
    EXPECT_STREQ(caption, "");
    GetWindowTextA(first->Handle(), caption, sizeof(caption));
    EXPECT_STREQ(caption, "Pebblon") << "the running game lost its title";
    if (c.FirstMinimised) {
      EXPECT_FALSE(IsIconic(first->Handle())) << "not restored";
    } else {
      EXPECT_GT(first->Count(WM_WINDOWPOSCHANGING), moves) << "not brought to the top";
      EXPECT_FALSE(IsWindowVisible(first->Handle())) << "the hidden window was shown";
    }
  }
}

TEST_F(WinDesktopTest, ASecondStartWithoutARunningGameFindsNothing) {
  TTestWindow own(L"Pebblon", WS_POPUP);
  EXPECT_FALSE(RaiseFirstInstance(own.Handle()));
  EXPECT_FALSE(RaiseFirstInstance(nullptr));
}

// A game waits in PumpMessages; a menu pulled down then runs its modal loop
// inside that wait. Closing the window (StopHoldingForMenus) ends the menu,
// so that the wait, and the game, go on.
struct TMenuRun {
  TWinClock* Clock;
  HMENU Menu;
  bool MenuOpened = false;
  bool StoppedInsideTheMenu = false;
  bool Rescued = false;
};

TEST_F(WinDesktopTest, ClosingEndsAPulledDownMenuThatHoldsTheGame) {
  TTestWindow window(L"game", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetForegroundWindow(window.Handle());
  ASSERT_TRUE(PumpUntil(Clock, [&] { return GetForegroundWindow() == window.Handle(); }));
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"&Options");
  TMenuRun run{&Clock, menu};
  constexpr UINT_PTR CloseTimer = 1, RescueTimer = 2;

  window.OnMessage(WM_APP, [](TTestWindow& w, WPARAM, LPARAM, void* context) {
    auto& r = *static_cast<TMenuRun*>(context);
    SetTimer(w.Handle(), CloseTimer, 300, nullptr);
    SetTimer(w.Handle(), RescueTimer, 10000, nullptr);
    TrackPopupMenu(r.Menu, TPM_RETURNCMD, 50, 50, 0, w.Handle(), nullptr);
    KillTimer(w.Handle(), CloseTimer);
    KillTimer(w.Handle(), RescueTimer);
  }, &run);
  window.OnMessage(WM_INITMENUPOPUP, [](TTestWindow&, WPARAM, LPARAM, void* context) {
    static_cast<TMenuRun*>(context)->MenuOpened = true;
  }, &run);
  window.OnMessage(WM_TIMER, [](TTestWindow& w, WPARAM id, LPARAM, void* context) {
    auto& r = *static_cast<TMenuRun*>(context);
    KillTimer(w.Handle(), id);
    if (id == CloseTimer) {
      r.StoppedInsideTheMenu = r.MenuOpened;
      r.Clock->StopHoldingForMenus();
    } else {
      r.Rescued = true;  // the menu was still open 10 s on
      EndMenu();
    }
  }, &run);

  PostMessageW(window.Handle(), WM_APP, 0, 0);
  // The wait's time has passed at once; it returns when the menu has closed.
  Clock.PumpMessages(Clock.TimeMs());
  EXPECT_TRUE(run.MenuOpened) << "the menu did not open";
  EXPECT_TRUE(run.StoppedInsideTheMenu);
  EXPECT_FALSE(run.Rescued) << "StopHoldingForMenus left the menu open";
  DestroyMenu(menu);
}

}  // namespace
}  // namespace pebblon
