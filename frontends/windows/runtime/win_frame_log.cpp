// win_frame_log.cpp -- the timing log of the Windows game: a wide path, the
// performance counter, the clock's frame waits.
#include "win_frame_log.h"

#include "win_clock.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace pebblon {

std::unique_ptr<TFrameLog> OpenWinFrameLog(const TWinClock& clock) {
  const wchar_t* value = _wgetenv(L"PEBBLON_FRAME_LOG");
  if (value == nullptr || *value == L'\0') return nullptr;
  // Binary: "\n" line ends, the bytes the Linux game writes. (Under Wine a
  // Unix path, as the tests on the Linux host give, opens as it is.)
  std::FILE* file = _wfopen(value, L"wb");
  if (file == nullptr) return nullptr;
  auto log = std::make_unique<TFrameLog>(file, WinMonotonicNs);
  log->WatchWaits([&clock] { return clock.LastWait(); });
  return log;
}

}  // namespace pebblon
