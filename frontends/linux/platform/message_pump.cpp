// message_pump.cpp -- the frame wait: sleep on a timer, finish the last 2 ms with naps.
#include "message_pump.h"

#include "clock.h"

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <time.h>

namespace pebblon {

namespace {

constexpr int64_t NsPerMs = 1000000;
// A precise Qt timer wakes 0.2-3 ms late; the last stretch is done in naps.
constexpr int64_t NapZoneNs = 2 * NsPerMs;
// Short enough that an event arriving during a nap waits at most this long.
constexpr int64_t NapNs = 250000;

int64_t NsUntil(uint32_t wakeAtMs) { return NsUntilTimeMs(wakeAtMs, MonotonicNs()); }

void Nap(int64_t ns) {
  const timespec ts{0, static_cast<long>(ns)};
  nanosleep(&ts, nullptr);
}

}  // namespace

TMessagePump::TMessagePump() {
  WakeTimer.setSingleShot(true);
  WakeTimer.setTimerType(Qt::PreciseTimer);
}

void TMessagePump::PumpMessages(uint32_t wakeAtMs) {
  const int64_t nowNs = MonotonicNs();
  const auto nowMs = static_cast<uint32_t>(nowNs / NsPerMs);
  Last.DeadlineNs = (nowNs / NsPerMs + static_cast<int32_t>(wakeAtMs - nowMs)) * NsPerMs;
  const int64_t leftNs = NsUntilTimeMs(wakeAtMs, nowNs);
  const int64_t sleepMs = (leftNs - NapZoneNs) / NsPerMs;
  if (sleepMs >= 1) {
    // Handles what is pending, or blocks until an event or the timer comes.
    // Not QEventLoop::exec(): after QApplication::quit() that returns at once.
    WakeTimer.start(static_cast<int>(sleepMs));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    WakeTimer.stop();
  } else {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const int64_t napNs = std::min(NsUntil(wakeAtMs), NapNs);
    if (napNs > 0) Nap(napNs);
  }
  HoldWhileMenuOpen();
  Last.ReturnNs = MonotonicNs();
}

void TMessagePump::HoldWhileMenuOpen() {
  // QMenu::popup() is not modal: without this the game would run on under
  // a pulled-down menu. Blocks on events only, so it costs no CPU.
  while (HoldForMenus && QApplication::activePopupWidget() != nullptr)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace pebblon
