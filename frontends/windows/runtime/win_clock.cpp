// win_clock.cpp -- the frame wait on Win32: drain the queue, then sleep in
// MsgWaitForMultipleObjectsEx until a message or the wake time.
#include "win_clock.h"

#include <utility>

namespace pebblon {

namespace {

constexpr int64_t NsPerMs = 1'000'000;
// Messages arriving without pause (a flood of posts, a window that never
// validates its paint) hold a wait at most this long past its wake time.
constexpr uint32_t FloodLimitMs = 40;

int64_t CounterFrequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return frequency;
}

}  // namespace

int64_t WinMonotonicNs() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  const int64_t frequency = CounterFrequency();
  // In two steps: count * 10^9 alone would overflow after a few days.
  return count.QuadPart / frequency * 1'000'000'000 + count.QuadPart % frequency * 1'000'000'000 / frequency;
}

TWinClock::TWinClock(uint32_t (*timeMs)()) : ReadMs(timeMs), PeriodSet(timeBeginPeriod(1) == TIMERR_NOERROR) {}

TWinClock::~TWinClock() {
  if (PeriodSet) timeEndPeriod(1);
}

void TWinClock::PumpMessages(uint32_t wakeAtMs) {
  const int64_t entryNs = WinMonotonicNs();
  const uint32_t entryMs = Now();
  const int32_t leftMs = MsUntil(wakeAtMs, entryMs);
  Last.DeadlineNs = entryNs + int64_t{leftMs} * NsPerMs;
  const uint32_t giveUpAtMs = (leftMs > 0 ? wakeAtMs : entryMs) + FloodLimitMs;

  if (DispatchPending(giveUpAtMs) == 0) {
    const int32_t sleepMs = MsUntil(wakeAtMs, Now());
    if (sleepMs > 0) {
      // MWMO_INPUTAVAILABLE: wakes for input already in the queue too, not
      // only for what arrives after the last look.
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(sleepMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      DispatchPending(giveUpAtMs);
    }
  }
  Last.ReturnNs = WinMonotonicNs();
}

int TWinClock::DispatchPending(uint32_t giveUpAtMs) {
  int dispatched = 0;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Meant for WinMain's loop, which may lie below a running game: kept
      // for RunMessageLoop. What else comes is still handled.
      if (!QuitTaken) {
        QuitTaken = true;
        QuitCode = static_cast<int>(message.wParam);
      }
      continue;
    }
    Dispatch(message);
    ++dispatched;
    if (MsUntil(giveUpAtMs, Now()) <= 0) break;
  }
  return dispatched;
}

void TWinClock::Dispatch(MSG& message) {
  // Menu shortcuts count only in the main window (or a child of it), not in
  // the help or a dialog.
  if (Accelerators != nullptr && MainWindow != nullptr &&
      (message.hwnd == MainWindow || IsChild(MainWindow, message.hwnd)) &&
      TranslateAcceleratorW(MainWindow, Accelerators, &message) != 0)
    return;
  if (ActiveDialog) {
    HWND dialog = ActiveDialog();
    if (dialog != nullptr && IsDialogMessageW(dialog, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TWinClock::StopHoldingForMenus() {
  // A menu's modal loop would otherwise keep the game below it waiting.
  EndMenu();
}

void TWinClock::SetAccelerators(HWND window, HACCEL table) {
  MainWindow = window;
  Accelerators = table;
}

void TWinClock::SetActiveDialogSource(std::function<HWND()> activeDialog) { ActiveDialog = std::move(activeDialog); }

int TWinClock::RunMessageLoop() {
  while (!QuitTaken) {
    MSG message;
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == 0) {
      QuitTaken = true;
      QuitCode = static_cast<int>(message.wParam);
    } else if (result == -1) {
      // Only an invalid window or buffer makes it fail; neither is passed.
      return 1;
    } else {
      Dispatch(message);
    }
  }
  return QuitCode;
}

void TWinClock::PostQuit(int code) { PostQuitMessage(code); }

}  // namespace pebblon
