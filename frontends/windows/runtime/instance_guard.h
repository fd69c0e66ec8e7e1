// instance_guard.h -- one running game per program file name: a named mutex, and
// the second start's hand-over to the first.
//
// WinMain, before the application window exists:
//
//   TInstanceGuard guard = TInstanceGuard::Claim();   // kept until WinMain returns
//   ... create the application window "Pebblon" (and the main window) ...
//   if (!guard.FirstInstance()) {
//     RaiseFirstInstance(applicationWindow);
//     return 0;   // or PostQuit(0) before the loop: nothing played, nothing saved
//   }
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pebblon {

// The title the application has before it is set, which names the mutex:
// the program file's name without its folder, cut at its first dot, every
// character after the first lower-cased ("C:\Games\PEBBLON.EXE" gives
// "Pebblon"). Empty when nothing is left ("C:\Games\.exe").
std::wstring InstanceMutexName(std::wstring_view programPath);

class TInstanceGuard {
 public:
  // Creates the mutex, initially owned, named after this process's program
  // file (InstanceMutexName of GetModuleFileNameW).
  static TInstanceGuard Claim();

  // Creates the mutex of this name. An empty name, or a mutex that cannot
  // be created, counts as the first instance (with no mutex: nothing to
  // guard by).
  explicit TInstanceGuard(const std::wstring& mutexName);
  ~TInstanceGuard();
  TInstanceGuard(TInstanceGuard&& other) noexcept;
  TInstanceGuard& operator=(TInstanceGuard&& other) noexcept;
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  // False when a mutex of the name existed already: another instance runs.
  // A second instance's handle is closed at once; the first keeps its own
  // until the guard is destroyed.
  bool FirstInstance() const { return First; }

 private:
  HANDLE Mutex = nullptr;
  bool First = true;
};

// The second start's steps, in the second instance: blanks the caption of
// its own application window (so that it is not found), finds the first
// top-level window captioned "Pebblon" (FindWindowA), the running game's
// application window, and restores it if it is minimised, otherwise brings
// it to the top (the application window raises the main window). Lets that
// process take the foreground. Returns whether a running game was found.
// ownAppWindow may be null when there is none yet.
bool RaiseFirstInstance(HWND ownAppWindow);

}  // namespace pebblon
