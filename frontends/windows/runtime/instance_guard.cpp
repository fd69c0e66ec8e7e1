// instance_guard.cpp -- the named mutex and the second start's hand-over.
#include "instance_guard.h"

#include <utility>
#include <vector>

namespace pebblon {

namespace {

constexpr const char* ApplicationTitle = "Pebblon";

std::wstring ProgramPath() {
  // Paths may exceed MAX_PATH: grow until the whole one fits.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::wstring InstanceMutexName(std::wstring_view programPath) {
  // Both separators: a mutex name cannot hold a backslash (it would name
  // a namespace), and a folder's dots must not cut the name.
  const size_t folderEnd = programPath.find_last_of(L"\\/");
  std::wstring_view name = folderEnd == std::wstring_view::npos ? programPath : programPath.substr(folderEnd + 1);
  name = name.substr(0, name.find(L'.'));
  std::wstring result(name);
  if (result.empty()) return result;
  // The first character stays as it is; a character outside the basic plane
  // takes two code units.
  const size_t first = IS_HIGH_SURROGATE(result[0]) && result.size() > 1 ? 2 : 1;
  if (result.size() > first) CharLowerBuffW(result.data() + first, static_cast<DWORD>(result.size() - first));
  return result;
}

TInstanceGuard TInstanceGuard::Claim() { return TInstanceGuard(InstanceMutexName(ProgramPath())); }

TInstanceGuard::TInstanceGuard(const std::wstring& mutexName) {
  if (mutexName.empty()) return;
  Mutex = CreateMutexW(nullptr, TRUE, mutexName.c_str());
  if (Mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(Mutex);
    Mutex = nullptr;
    First = false;
  }
}

TInstanceGuard::~TInstanceGuard() {
  if (Mutex != nullptr) CloseHandle(Mutex);
}

TInstanceGuard::TInstanceGuard(TInstanceGuard&& other) noexcept
    : Mutex(std::exchange(other.Mutex, nullptr)), First(other.First) {}

TInstanceGuard& TInstanceGuard::operator=(TInstanceGuard&& other) noexcept {
  if (this != &other) {
    if (Mutex != nullptr) CloseHandle(Mutex);
    Mutex = std::exchange(other.Mutex, nullptr);
    First = other.First;
  }
  return *this;
}

bool RaiseFirstInstance(HWND ownAppWindow) {
  // Our own application window is blanked by its handle rather than as
  // "the first window captioned Pebblon": that could be the running game's,
  // which would then lose the title the companion tool looks for.
  if (ownAppWindow != nullptr) SetWindowTextA(ownAppWindow, "");
  HWND first = FindWindowA(nullptr, ApplicationTitle);
  if (first == nullptr || first == ownAppWindow) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(first, &process);
  // A process may only take the foreground when one in front allows it.
  AllowSetForegroundWindow(process);
  if (IsIconic(first))
    ShowWindow(first, SW_RESTORE);
  else
    BringWindowToTop(first);
  return true;
}

}  // namespace pebblon
