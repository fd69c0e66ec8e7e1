// message_pump.h -- the game's frame wait: Qt's events pumped until a deadline, without spinning.
#pragma once

#include <QTimer>

#include <cstdint>

namespace pebblon {

// The main window's IHost::PumpMessages. Create it after the QApplication,
// on the GUI thread.
class TMessagePump {
 public:
  TMessagePump();

  // Handles every pending Qt event once (menu commands, dialogs, which nest
  // inside it, repaints, activation changes, the close request). If none is
  // pending, sleeps until one arrives or TimeMs() reaches wakeAtMs; may
  // return early. A wakeAtMs that has passed (as a signed 32-bit difference)
  // only handles the pending events. While a popup menu is open it does not
  // return at all (the pulled-down menu holds the game), sleeping until
  // events arrive.
  //
  // Sleeps in the event loop on a precise timer until about 2 ms before the
  // deadline, then finishes with short naps: a Qt timer alone wakes up to
  // 3 ms late, a spin burns a core.
  void PumpMessages(uint32_t wakeAtMs);

  // From now on an open popup menu no longer holds PumpMessages. The window
  // calls this when it closes, so a running game can unwind even while a
  // menu is pulled down.
  void StopHolding() { HoldForMenus = false; }

  // The last PumpMessages call, on the MonotonicNs clock: when TimeMs()
  // reached its wakeAtMs, and when it returned. For timing logs: the call
  // that ends a frame's wait returned ReturnNs - DeadlineNs late.
  struct TCallTiming {
    int64_t DeadlineNs = 0;
    int64_t ReturnNs = 0;
  };
  const TCallTiming& LastCall() const { return Last; }

 private:
  void HoldWhileMenuOpen();

  QTimer WakeTimer;
  bool HoldForMenus = true;
  TCallTiming Last;
};

}  // namespace pebblon
