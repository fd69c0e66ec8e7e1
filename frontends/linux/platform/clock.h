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

// Nanoseconds from nowNs (a MonotonicNs reading) until TimeMs() first reads
// wakeAtMs, across the 32-bit wrap; 0 once it has. A wakeAtMs up to 2^31 ms
// behind the present counts as passed, one ahead of it as to come.
int64_t NsUntilTimeMs(uint32_t wakeAtMs, int64_t nowNs);

}  // namespace pebblon
