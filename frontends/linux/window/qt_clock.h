// qt_clock.h -- the program's timer and waits on the Linux platform: the monotonic
// clock and Qt's event loop.
#pragma once

#include "game_clock.h"

namespace pebblon {

class TMessagePump;

class TQtClock final : public IClock {
 public:
  explicit TQtClock(TMessagePump& pump) : Pump(pump) {}

  uint32_t TimeMs() override;
  void PumpMessages(uint32_t wakeAtMs) override;
  void StopHoldingForMenus() override;

 private:
  TMessagePump& Pump;
};

}  // namespace pebblon
