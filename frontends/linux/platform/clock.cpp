// clock.cpp -- the game's millisecond timer on CLOCK_MONOTONIC.
#include "clock.h"

#include <time.h>

namespace pebblon {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

uint32_t TimeMs() { return static_cast<uint32_t>(MonotonicNs() / 1000000); }

int64_t NsUntilTimeMs(uint32_t wakeAtMs, int64_t nowNs) {
  const auto nowMs = static_cast<uint32_t>(nowNs / 1000000);
  // The signed difference survives the wrap: wakeAtMs 2 at nowMs 4294967295 leaves 3.
  const auto leftMs = static_cast<int32_t>(wakeAtMs - nowMs);
  if (leftMs <= 0) return 0;
  // Takes off the part of the current millisecond already gone: wakeAtMs 5 at 3400000 ns gives
  // 2000000 - 400000 = 1600000.
  return int64_t{leftMs} * 1000000 - nowNs % 1000000;
}

}  // namespace pebblon
