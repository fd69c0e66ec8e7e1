// qt_clock.cpp -- the program's timer and waits on the Linux platform.
#include "qt_clock.h"

#include "clock.h"
#include "message_pump.h"

namespace pebblon {

uint32_t TQtClock::TimeMs() { return pebblon::TimeMs(); }

void TQtClock::PumpMessages(uint32_t wakeAtMs) { Pump.PumpMessages(wakeAtMs); }

void TQtClock::StopHoldingForMenus() { Pump.StopHolding(); }

}  // namespace pebblon
