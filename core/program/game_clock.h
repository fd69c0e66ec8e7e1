// game_clock.h -- the millisecond timer and the waits that handle the window's messages.
//
// The front end implements this over its event loop; TProgram hands TimeMs
// and PumpMessages to the engine (IHost), which calls them from every wait
// of a running game, on the program's one thread.
#pragma once

#include <cstdint>

namespace pebblon {

class IClock {
 public:
  virtual ~IClock() = default;

  // Milliseconds of a monotonic clock, cut to 32 bits: wraps after 49 days,
  // so callers only ever subtract two readings as unsigned numbers.
  virtual uint32_t TimeMs() = 0;

  // Handles every pending window message once (menu commands and dialogs
  // nest inside it). If none is pending, sleeps until one arrives or TimeMs
  // reaches wakeAtMs; may return early. A pulled-down menu may hold it until
  // the menu closes.
  virtual void PumpMessages(uint32_t wakeAtMs) = 0;

  // The window is closing: from now on an open menu no longer holds
  // PumpMessages, so that a running game can unwind.
  virtual void StopHoldingForMenus() = 0;
};

}  // namespace pebblon
