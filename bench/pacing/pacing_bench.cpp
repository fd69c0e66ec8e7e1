// pacing_bench.cpp -- a 40 ms frame loop on TMessagePump: frames per second, interval p99, CPU use.
//
// Usage: pacing_bench [seconds] [--spin]
//   seconds  default 20; offscreen unless QT_QPA_PLATFORM says otherwise
//   --spin   the reference: a processEvents() spin instead of TMessagePump,
//            to tell the wait's own lateness from a busy machine's
// Each frame asks a 750 x 483 widget to repaint, as the game does, then waits
// the way the engine does: do PumpMessages(t0 + 40) while (TimeMs() - t0 < 40).
// Besides the intervals it prints how late each wait ended after the moment
// TimeMs() reached t0 + 40 (on a busy machine: the scheduler's wake-up
// latency), and the load average around the run.
#include "clock.h"
#include "message_pump.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

class TPlayfield : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  double seconds = 20.0;
  bool spin = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--spin") == 0)
      spin = true;
    else
      seconds = std::atof(argv[i]);
  }

  TPlayfield playfield;
  playfield.resize(750, 483);
  playfield.show();
  pebblon::TMessagePump pump;
  constexpr uint32_t FrameMs = 40;

  std::vector<int64_t> frameStartsNs;
  std::vector<double> lateMs;  // how late each wait ended
  long pumpCalls = 0;
  const std::string loadBefore = LoadAverage();
  const double cpuBefore = CpuSeconds();
  const int64_t beginNs = pebblon::MonotonicNs();
  while (pebblon::MonotonicNs() - beginNs < static_cast<int64_t>(seconds * 1e9)) {
    const uint32_t t0 = pebblon::TimeMs();
    frameStartsNs.push_back(pebblon::MonotonicNs());
    playfield.update();
    do {
      if (spin)
        QCoreApplication::processEvents();
      else
        pump.PumpMessages(t0 + FrameMs);
      ++pumpCalls;
    } while (pebblon::TimeMs() - t0 < FrameMs);
    const int64_t endNs = pebblon::MonotonicNs();
    const auto endMs = static_cast<uint32_t>(endNs / 1000000);
    const int64_t deadlineNs = (endNs / 1000000 - static_cast<int32_t>(endMs - (t0 + FrameMs))) * 1000000;
    lateMs.push_back(static_cast<double>(endNs - deadlineNs) / 1e6);
  }
  const int64_t endNs = pebblon::MonotonicNs();
  const double cpu = CpuSeconds() - cpuBefore;

  std::vector<double> intervalsMs;
  for (size_t i = 1; i < frameStartsNs.size(); ++i)
    intervalsMs.push_back(static_cast<double>(frameStartsNs[i] - frameStartsNs[i - 1]) / 1e6);
  if (intervalsMs.empty()) return 1;
  const double spanS = static_cast<double>(frameStartsNs.back() - frameStartsNs.front()) / 1e9;
  const double wallS = static_cast<double>(endNs - beginNs) / 1e9;

  std::printf("wait              %s\n", spin ? "processEvents() spin (reference)" : "TMessagePump");
  std::printf("frames            %zu in %.1f s\n", frameStartsNs.size(), wallS);
  std::printf("frames/s          %.3f\n", static_cast<double>(intervalsMs.size()) / spanS);
  std::printf("interval p1/p50   %.3f / %.3f ms\n", Percentile(intervalsMs, 1), Percentile(intervalsMs, 50));
  std::printf("interval p99/max  %.3f / %.3f ms\n", Percentile(intervalsMs, 99),
              *std::max_element(intervalsMs.begin(), intervalsMs.end()));
  std::printf("pump calls/frame  %.1f\n", static_cast<double>(pumpCalls) / static_cast<double>(frameStartsNs.size()));
  std::printf("CPU               %.2f %% of one core\n", 100.0 * cpu / wallS);
  const auto lateOver1 = std::count_if(lateMs.begin(), lateMs.end(), [](double ms) { return ms > 1.0; });
  std::printf("wait ended late   p50 %.3f, p99 %.3f ms; by > 1 ms in %ld of %zu\n", Percentile(lateMs, 50),
              Percentile(lateMs, 99), static_cast<long>(lateOver1), lateMs.size());
  std::printf("load average      %s before, %s after\n", loadBefore.c_str(), LoadAverage().c_str());
  return 0;
}
