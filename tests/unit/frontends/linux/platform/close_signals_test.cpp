// close_signals_test.cpp -- SIGTERM, SIGINT and SIGHUP arrive as a Qt signal instead of ending the process.
#include "close_signals.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace pebblon {
namespace {

// Raises the signal and runs the event loop until a close request comes (5 s at most).
std::vector<int> RequestsAfterRaising(TCloseSignals& closeSignals, int signalNumber) {
  std::vector<int> received;
  QEventLoop loop;
  QObject::connect(&closeSignals, &TCloseSignals::CloseRequested, &loop, [&](int number) {
    received.push_back(number);
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  raise(signalNumber);
  loop.exec();
  return received;
}

TEST(CloseSignalsTest, SigtermSigintAndSighupBecomeCloseRequests) {
  TCloseSignals closeSignals;
  ASSERT_TRUE(closeSignals.Installed());
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGTERM})
    EXPECT_EQ(RequestsAfterRaising(closeSignals, signalNumber), std::vector<int>{signalNumber});
}

// nohup: the game was asked to outlive its terminal, so SIGHUP stays ignored.
TEST(CloseSignalsTest, AnIgnoredSighupStaysIgnored) {
  struct sigaction ignore {}, saved {}, during {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGHUP, &ignore, &saved);
  {
    TCloseSignals closeSignals;
    ASSERT_TRUE(closeSignals.Installed());
    sigaction(SIGHUP, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
    raise(SIGHUP);
    // A request for the SIGHUP would come before this one.
    EXPECT_EQ(RequestsAfterRaising(closeSignals, SIGTERM), std::vector<int>{SIGTERM});
  }
  sigaction(SIGHUP, &saved, nullptr);
}

volatile sig_atomic_t EarlierHandlerCalls = 0;

TEST(CloseSignalsTest, TheHandlersFoundAreBackAfterwards) {
  struct sigaction earlier {}, saved {};
  earlier.sa_handler = [](int) { EarlierHandlerCalls = EarlierHandlerCalls + 1; };
  sigemptyset(&earlier.sa_mask);
  sigaction(SIGTERM, &earlier, &saved);
  {
    TCloseSignals closeSignals;
    ASSERT_TRUE(closeSignals.Installed());
    EXPECT_EQ(RequestsAfterRaising(closeSignals, SIGTERM), std::vector<int>{SIGTERM});
    EXPECT_EQ(EarlierHandlerCalls, 0);
  }
  raise(SIGTERM);
  EXPECT_EQ(EarlierHandlerCalls, 1);
  sigaction(SIGTERM, &saved, nullptr);
}

TEST(CloseSignalsTest, OnlyOneAtATime) {
  TCloseSignals first;
  ASSERT_TRUE(first.Installed());
  {
    TCloseSignals second;
    EXPECT_FALSE(second.Installed());
  }
  // The second one going must not take the first one's handlers along.
  EXPECT_EQ(RequestsAfterRaising(first, SIGINT), std::vector<int>{SIGINT});
}

}  // namespace
}  // namespace pebblon
