// clock_test.cpp -- the time left until a TimeMs reading, across the 32-bit wrap.
#include "clock.h"

#include <gtest/gtest.h>

namespace pebblon {
namespace {

constexpr int64_t Ms = 1000000;

TEST(ClockTest, NsUntilTimeMs) {
  const int64_t wrap = int64_t{1} << 32;  // in ms: TimeMs() reads 0 again here
  struct TCase {
    const char* Name;
    uint32_t WakeAtMs;
    int64_t NowNs;
    int64_t Expected;
  };
  const TCase cases[] = {
      {"40 ms ahead on a ms boundary", 1040, 1000 * Ms, 40 * Ms},
      {"inside a ms: up to the next boundary", 1040, 1000 * Ms + 300000, 40 * Ms - 300000},
      {"this very ms counts as reached", 1000, 1000 * Ms + 999999, 0},
      {"passed", 999, 1000 * Ms, 0},
      {"across the wrap", 5, (wrap - 3) * Ms + 250000, 8 * Ms - 250000},
      {"passed, seen across the wrap", static_cast<uint32_t>(wrap - 2), (wrap + 3) * Ms, 0},
      {"2^31 - 1 ms ahead is still to come", 0x7fffffffu, 0, 0x7fffffffLL * Ms},
      {"2^31 ms ahead reads as passed", 0x80000000u, 0, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(NsUntilTimeMs(c.WakeAtMs, c.NowNs), c.Expected) << c.Name;
}

}  // namespace
}  // namespace pebblon
