// win_clock.h -- the game's millisecond timer and frame waits on Win32: timeGetTime
// and the thread's message queue.
#pragma once

#include "frame_log.h"
#include "game_clock.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <functional>

namespace pebblon {

// Milliseconds from nowMs until the timer reads wakeAtMs, across the 32-bit
// wrap: a wakeAtMs up to 2^31 ms behind nowMs has passed (0 or less), one
// ahead of it is still to come.
inline int32_t MsUntil(uint32_t wakeAtMs, uint32_t nowMs) { return static_cast<int32_t>(wakeAtMs - nowMs); }

// The performance counter in nanoseconds: the clock of the frame log and of
// LastWait().
int64_t WinMonotonicNs();

// The program's clock and message loop. Create one, on the window's thread,
// before the first window; it asks the system for a 1 ms timer resolution
// (timeBeginPeriod) for its whole life, so that the 40 ms frames are on time
// with a sleep rather than a spin.
class TWinClock final : public IClock {
 public:
  TWinClock() : TWinClock(nullptr) {}
  // Tests: the millisecond timer read through `timeMs` instead of
  // timeGetTime (null: timeGetTime), e.g. shifted to just before the wrap.
  explicit TWinClock(uint32_t (*timeMs)());
  ~TWinClock() override;
  TWinClock(const TWinClock&) = delete;
  TWinClock& operator=(const TWinClock&) = delete;

  // timeGetTime().
  uint32_t TimeMs() override { return Now(); }

  // Handles every pending message of the thread (see Dispatch); if none was
  // pending, sleeps in MsgWaitForMultipleObjectsEx until one arrives or the
  // timer reaches wakeAtMs, then handles what came. May return early; a
  // wakeAtMs that has passed only handles what is pending. A pulled-down
  // menu or a modal dialog runs its own loop inside DispatchMessage, so it
  // holds this call (and the game) until it closes. A flood of messages
  // holds it at most one frame past its wake time.
  // A WM_QUIT taken here is not lost: RunMessageLoop then returns its code
  // at once (the messages after it are still handled here meanwhile).
  // The sleep wakes at the timer's tick plus the system's wake-up delay
  // (under Wine about 0.7 ms): frames of about 40.8 ms, for a fraction of a
  // percent of a core.
  void PumpMessages(uint32_t wakeAtMs) override;

  // The main window is closing: ends a menu pulled down at that moment
  // (EndMenu), so that the game under it can unwind.
  void StopHoldingForMenus() override;

  // The main window and its accelerator table (F1..F4, Ctrl+Q): keys typed
  // in it or its children are translated into its WM_COMMANDs. Either may
  // be null (no translation).
  void SetAccelerators(HWND window, HACCEL table);

  // Where the loops ask for the modeless dialog that is active, if any
  // (TWinDialogs::ActiveDialog); its keys go through IsDialogMessage.
  void SetActiveDialogSource(std::function<HWND()> activeDialog);

  // WinMain's message loop: runs until WM_QUIT and returns its exit code.
  int RunMessageLoop();

  // Ends RunMessageLoop with this exit code (PostQuitMessage).
  void PostQuit(int code);

  // The last PumpMessages call on WinMonotonicNs: when the timer reached its
  // wake time (to within the timer's millisecond) and when it returned; for
  // the frame log (OpenWinFrameLog).
  const TWaitTiming& LastWait() const { return Last; }

 private:
  // Translates and dispatches one message: the main window's accelerators,
  // the active modeless dialog's keys, then TranslateMessage and
  // DispatchMessage.
  void Dispatch(MSG& message);
  // Handles what is pending, until the queue is empty or the timer reaches
  // giveUpAtMs; returns how many messages it dispatched (WM_QUIT is kept,
  // not dispatched).
  int DispatchPending(uint32_t giveUpAtMs);

  uint32_t Now() const { return ReadMs != nullptr ? ReadMs() : timeGetTime(); }

  uint32_t (*ReadMs)();
  bool PeriodSet = false;
  HWND MainWindow = nullptr;
  HACCEL Accelerators = nullptr;
  std::function<HWND()> ActiveDialog;
  bool QuitTaken = false;
  int QuitCode = 0;
  TWaitTiming Last;
};

}  // namespace pebblon
