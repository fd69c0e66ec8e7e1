// virtual_host_test.cpp -- the headless host's clock: when scheduled actions run.
#include <gtest/gtest.h>

#include <vector>

#include "virtual_host.h"

namespace pebblon {
namespace {

TEST(VirtualHost, ActionsAlreadyDueRunAtOnceWithoutSleeping) {
  TVirtualHost host;
  std::vector<uint32_t> ranAt;
  host.At(0, [&] { ranAt.push_back(host.Now); });
  host.At(30, [&] { ranAt.push_back(host.Now); });
  host.PumpMessages(2001);  // the action due at 0 is pending: handled at 0
  EXPECT_EQ(ranAt, std::vector<uint32_t>{0});
  EXPECT_EQ(host.Now, 0u);
  host.PumpMessages(2001);  // nothing pending: sleeps until the next action
  EXPECT_EQ(ranAt, (std::vector<uint32_t>{0, 30}));
  EXPECT_EQ(host.Now, 30u);
  host.PumpMessages(2001);  // nothing left: sleeps until the wake-up time
  EXPECT_EQ(host.Now, 2001u);
  host.PumpMessages(100);   // a wake-up time already passed leaves the clock alone
  EXPECT_EQ(host.Now, 2001u);
}

TEST(VirtualHost, TheTimeLimitEndsASleepLikeAnAction) {
  TVirtualHost host;
  int32_t limits = 0;
  host.LimitMs = 500;
  host.OnLimit = [&] { ++limits; };
  host.PumpMessages(2001);
  EXPECT_EQ(host.Now, 500u);
  EXPECT_EQ(limits, 1);
  host.PumpMessages(2001);
  EXPECT_EQ(host.Now, 2001u);
  EXPECT_EQ(limits, 1);
}

}  // namespace
}  // namespace pebblon
