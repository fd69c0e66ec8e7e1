// clock.h -- the game's millisecond timer (timeGetTime) on the monotonic clock.
#pragma once

#include <cstdint>

namespace pebblon {

// Milliseconds of the monotonic clock, cut to 32 bits: wraps after 49.7 days,
// so callers only ever subtract two readings as unsigned numbers.
uint32_t TimeMs();

// The same clock in nanoseconds, not cut: TimeMs() == uint32_t(MonotonicNs() / 1000000).
// Lets the frame wait aim inside a millisecond.
int64_t MonotonicNs();

}  // namespace pebblon
