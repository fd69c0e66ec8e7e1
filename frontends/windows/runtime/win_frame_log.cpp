// win_frame_log.cpp -- the timing log of the Windows game: a wide path, the
// performance counter, the clock's frame waits.
#include "win_frame_log.h"

#include "win_clock.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace pebblon {

std::wstring FrameLogPath(const std::wstring& value) {
  if (value.empty() || value[0] != L'/') return value;
  // Wine only: kernel32's wine_get_dos_file_name maps a Unix path (its
  // drive Z: is usually "/", but a prefix may map it elsewhere). On Windows
  // the function does not exist and the value stays as it is.
  using TDosFileName = WCHAR* (*)(const char*);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto dosFileName = kernel == nullptr ? nullptr
                                       : reinterpret_cast<TDosFileName>(reinterpret_cast<void (*)()>(
                                             GetProcAddress(kernel, "wine_get_dos_file_name")));
  if (dosFileName == nullptr) return value;
  // The Unix path in UTF-8, as Wine's own tools pass it.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, value.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return value;
  std::string unixPath(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, value.c_str(), -1, unixPath.data(), bytes, nullptr, nullptr);
  WCHAR* dos = dosFileName(unixPath.c_str());
  if (dos == nullptr) return value;
  std::wstring result(dos);
  HeapFree(GetProcessHeap(), 0, dos);
  return result;
}

std::unique_ptr<TFrameLog> OpenWinFrameLog(const TWinClock& clock) {
  const wchar_t* value = _wgetenv(L"PEBBLON_FRAME_LOG");
  if (value == nullptr || *value == L'\0') return nullptr;
  // Binary: "\n" line ends, the bytes the Linux game writes.
  std::FILE* file = _wfopen(FrameLogPath(value).c_str(), L"wb");
  if (file == nullptr) return nullptr;
  auto log = std::make_unique<TFrameLog>(file, WinMonotonicNs);
  log->WatchWaits([&clock] { return clock.LastWait(); });
  return log;
}

}  // namespace pebblon
