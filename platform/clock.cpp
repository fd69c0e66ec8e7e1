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

}  // namespace pebblon
