// win_pacing_bench.cpp -- a 40 ms frame loop on TWinClock: frames per second,
// interval p50/p99, CPU use. The Windows twin of bench/pacing.
//
// Usage: win_pacing_bench.exe [seconds] [--spin]
//   seconds  default 10
//   --spin   the reference: a PeekMessage spin instead of PumpMessages, to
//            tell the wait's own lateness from a busy machine's
// Each frame posts a message to a window (the repaint's stand-in; no display
// needed), then waits the way the engine does:
// do PumpMessages(t0 + 40) while (TimeMs() - t0 < 40).
#include "win_clock.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Adds kernel and user time of this process, so only the difference between two calls measures a
// run. FILETIME durations count 100 ns units, hence 1e7: 25,000,000 units are 2.5 s.
double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    // The high half must be widened to 64 bits before the shift; shifting a 32-bit value by 32 is
    // undefined.
    return static_cast<double>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// Nearest rank: p is scaled onto the indices 0 to size - 1 and rounded, so 250 values at p = 99
// give 0.99 * 249 + 0.5 = 247.01, index 247. The copy keeps the caller's order intact. `values`
// must not be empty, as size() - 1 would wrap.
double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

long Handled = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) ++Handled;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10.0;
  bool spin = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--spin") == 0)
      spin = true;
    else
      seconds = std::atof(argv[i]);
  }
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = CountingProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"PebblonPacingBench";
  RegisterClassW(&windowClass);
  // A message-only window is never shown but has a queue to post to.
  HWND window = CreateWindowW(windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);

  pebblon::TWinClock clock;
  constexpr uint32_t FrameMs = 40;
  std::vector<int64_t> frameStartsNs;
  std::vector<double> lateMs;  // how late each frame's last wait returned
  long pumpCalls = 0;
  const double cpuBefore = CpuSeconds();
  const int64_t beginNs = pebblon::WinMonotonicNs();
  while (pebblon::WinMonotonicNs() - beginNs < static_cast<int64_t>(seconds * 1e9)) {
    // The deadline t0 + FrameMs is unsigned 32-bit and may wrap: 4294967280 + 40 gives 24.
    const uint32_t t0 = clock.TimeMs();
    frameStartsNs.push_back(pebblon::WinMonotonicNs());
    PostMessageW(window, WM_APP, 0, 0);
    // Waits at least once per frame, and again whenever a wait returns before the 40 ms are over.
    do {
      if (spin) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      } else {
        clock.PumpMessages(t0 + FrameMs);
      }
      ++pumpCalls;
    } while (clock.TimeMs() - t0 < FrameMs);
    // Spinning never calls PumpMessages, so it has no last wait to record.
    if (!spin) lateMs.push_back(static_cast<double>(clock.LastWait().ReturnNs - clock.LastWait().DeadlineNs) / 1e6);
  }
  const int64_t endNs = pebblon::WinMonotonicNs();
  const double cpu = CpuSeconds() - cpuBefore;

  std::vector<double> intervalsMs;
  for (size_t i = 1; i < frameStartsNs.size(); ++i)
    intervalsMs.push_back(static_cast<double>(frameStartsNs[i] - frameStartsNs[i - 1]) / 1e6);
  // Fewer than two frames leave no interval, and the figures below need one.
  if (intervalsMs.empty()) return 1;
  // First start to last start, matching the intervals: 250 frames 40 ms apart are 249 intervals in
  // 9.96 s, 25 frames/s. The CPU share uses wallS instead, which includes the last frame's wait.
  const double spanS = static_cast<double>(frameStartsNs.back() - frameStartsNs.front()) / 1e9;
  const double wallS = static_cast<double>(endNs - beginNs) / 1e9;

  std::printf("wait              %s\n", spin ? "PeekMessage spin (reference)" : "TWinClock::PumpMessages");
  std::printf("frames            %zu in %.1f s (%ld messages handled)\n", frameStartsNs.size(), wallS, Handled);
  std::printf("frames/s          %.3f\n", static_cast<double>(intervalsMs.size()) / spanS);
  std::printf("interval p1/p50   %.3f / %.3f ms\n", Percentile(intervalsMs, 1), Percentile(intervalsMs, 50));
  std::printf("interval p99/max  %.3f / %.3f ms\n", Percentile(intervalsMs, 99),
              *std::max_element(intervalsMs.begin(), intervalsMs.end()));
  std::printf("pump calls/frame  %.1f\n", static_cast<double>(pumpCalls) / static_cast<double>(frameStartsNs.size()));
  std::printf("CPU               %.2f %% of one core (this process; Wine's server not counted)\n",
              100.0 * cpu / wallS);
  if (!lateMs.empty())
    std::printf("wait ended late   p50 %.3f, p99 %.3f ms (to within the timer's 1 ms)\n", Percentile(lateMs, 50),
                Percentile(lateMs, 99));
  DestroyWindow(window);
  return 0;
}
