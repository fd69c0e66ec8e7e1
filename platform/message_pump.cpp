// message_pump.cpp -- the frame wait: sleep in the event loop until the deadline, to the microsecond.
#include "message_pump.h"

#include "clock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdint>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace pebblon {

namespace {

constexpr int64_t NsPerMs = 1000000;
// Without a wake-up timer: the longest blind nap between two looks at the event queue.
constexpr int64_t NapNs = NsPerMs;

timespec AsTimespec(int64_t ns) { return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)}; }

}  // namespace

TMessagePump::TMessagePump() {
  WakeFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (WakeFd < 0) return;
  WakeNotifier = std::make_unique<QSocketNotifier>(WakeFd, QSocketNotifier::Read);
  QObject::connect(WakeNotifier.get(), &QSocketNotifier::activated, [fd = WakeFd] {
    uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t n = read(fd, &expirations, sizeof expirations);
  });
}

TMessagePump::~TMessagePump() {
  WakeNotifier.reset();
  if (WakeFd >= 0) close(WakeFd);
}

void TMessagePump::PumpMessages(uint32_t wakeAtMs) {
  const int64_t nowNs = MonotonicNs();
  const auto nowMs = static_cast<uint32_t>(nowNs / NsPerMs);
  const int64_t deadlineNs = (nowNs / NsPerMs + static_cast<int32_t>(wakeAtMs - nowMs)) * NsPerMs;
  Last.DeadlineNs = deadlineNs;
  if (deadlineNs <= nowNs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else if (WakeNotifier) {
    // One wake-up, at the deadline itself (a Qt timer counts whole
    // milliseconds and wakes up to 3 ms late), or at the first event.
    // Not QEventLoop::exec(): after QApplication::quit() that returns at once.
    const itimerspec at{{0, 0}, AsTimespec(deadlineNs)};
    timerfd_settime(WakeFd, TFD_TIMER_ABSTIME, &at, nullptr);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  } else {
    // No timer descriptor to spare: look at the events, then nap.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const timespec until = AsTimespec(std::min(deadlineNs, MonotonicNs() + NapNs));
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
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
