// message_pump_test.cpp -- the frame wait handles events, sleeps instead of spinning, holds under menus.
#include "message_pump.h"

#include "clock.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace pebblon {
namespace {

// The engine's wait: pump until the timer has passed wakeAt. Returns the
// number of PumpMessages calls it took.
int WaitUntil(TMessagePump& pump, uint32_t start, uint32_t ms) {
  int calls = 0;
  do {
    pump.PumpMessages(start + ms);
    ++calls;
  } while (TimeMs() - start < ms);
  return calls;
}

// A spinning wait makes thousands of calls in 100 ms; sleeping on a timer
// and napping the last 2 ms takes a handful.
constexpr int MostCallsFor100Ms = 60;

TEST(MessagePumpTest, WaitsForTheDeadlineWithoutSpinning) {
  TMessagePump pump;
  const uint32_t start = TimeMs();
  EXPECT_LT(WaitUntil(pump, start, 100), MostCallsFor100Ms);
  EXPECT_GE(TimeMs() - start, 100u);
}

TEST(MessagePumpTest, ReportsTheDeadlineOfItsLastCall) {
  // Timing logs take a wait's lateness from this: the deadline must be the
  // very nanosecond at which TimeMs() reaches wakeAtMs.
  TMessagePump pump;
  const uint32_t start = TimeMs();
  WaitUntil(pump, start, 100);
  const TMessagePump::TCallTiming& call = pump.LastCall();
  EXPECT_EQ(call.DeadlineNs % 1000000, 0);
  EXPECT_EQ(static_cast<uint32_t>(call.DeadlineNs / 1000000), start + 100);
  EXPECT_GE(call.ReturnNs, call.DeadlineNs);
}

TEST(MessagePumpTest, AnEventEndsTheSleepAndIsHandled) {
  TMessagePump pump;
  bool fired = false;
  QTimer::singleShot(20, [&] { fired = true; });
  const uint32_t start = TimeMs();
  while (!fired && TimeMs() - start < 5000) pump.PumpMessages(start + 5000);
  EXPECT_TRUE(fired);
  // Handled when it came, not when the 5 s were up.
  EXPECT_LT(TimeMs() - start, 2500u);
}

TEST(MessagePumpTest, PassedDeadlineHandlesWhatIsPendingAndReturns) {
  TMessagePump pump;
  bool handled = false;
  QTimer::singleShot(0, [&] { handled = true; });
  pump.PumpMessages(TimeMs() - 10);
  EXPECT_TRUE(handled);
  pump.PumpMessages(TimeMs() - 10);  // nothing pending: must not block
}

TEST(MessagePumpTest, DoesNotSpinAfterTheApplicationQuits) {
  // After quit() every nested QEventLoop::exec() returns at once; a wait
  // built on it would turn into a busy loop while the game unwinds.
  TMessagePump pump;
  int calls = -1;
  QTimer::singleShot(0, [&] {
    QCoreApplication::quit();
    calls = WaitUntil(pump, TimeMs(), 100);
  });
  QCoreApplication::exec();
  EXPECT_GE(calls, 1);
  EXPECT_LT(calls, MostCallsFor100Ms);
}

class MessagePumpMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    Menu.addAction(QStringLiteral("Pause"));
    Menu.popup(QPoint(0, 0));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  }
  QMenu Menu;
  TMessagePump Pump;
};

TEST_F(MessagePumpMenuTest, APulledDownMenuHoldsTheGame) {
  bool closed = false;
  QTimer::singleShot(100, [&] {
    closed = true;
    Menu.close();
  });
  Pump.PumpMessages(TimeMs());  // the deadline has come, but the menu is open
  EXPECT_TRUE(closed);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MessagePumpMenuTest, StopHoldingLetsTheGameUnwindUnderAnOpenMenu) {
  bool stopped = false;
  QTimer::singleShot(50, [&] {
    stopped = true;
    Pump.StopHolding();
  });
  Pump.PumpMessages(TimeMs());
  EXPECT_TRUE(stopped);
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  Menu.close();
}

}  // namespace
}  // namespace pebblon
