// test_windows.h -- small windows for the runtime's tests: each counts the
// messages it is sent, by number.
#pragma once

#include <windows.h>

#include <map>

namespace pebblon {

class TTestWindow {
 public:
  // A message-only window (no display needed), or with a style and a
  // caption a top-level one (needs a display).
  TTestWindow();
  TTestWindow(const wchar_t* caption, DWORD style, DWORD exStyle = 0);
  ~TTestWindow();
  TTestWindow(const TTestWindow&) = delete;
  TTestWindow& operator=(const TTestWindow&) = delete;

  HWND Handle() const { return Window; }
  int Count(UINT message) const {
    const auto it = Counts.find(message);
    return it == Counts.end() ? 0 : it->second;
  }
  // The last wParam of a message, and what every message of that number does
  // before the default handling.
  WPARAM LastWParam(UINT message) const {
    const auto it = LastW.find(message);
    return it == LastW.end() ? 0 : it->second;
  }
  using THandler = void (*)(TTestWindow& window, WPARAM wParam, LPARAM lParam, void* context);
  void OnMessage(UINT message, THandler handler, void* context) { Handlers[message] = {handler, context}; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Window = nullptr;
  std::map<UINT, int> Counts;
  std::map<UINT, WPARAM> LastW;
  struct THandling {
    THandler Handler;
    void* Context;
  };
  std::map<UINT, THandling> Handlers;
};

// Removes whatever an earlier test left in this thread's queue.
void DrainQueue();

}  // namespace pebblon
