// test_windows.cpp -- small windows for the runtime's tests.
#include "test_windows.h"

namespace pebblon {

namespace {

constexpr const wchar_t* ClassName = L"PebblonRuntimeTestWindow";

// The static's initialiser runs on the first call only, so later windows reuse the class;
// registering the same name again would fail.
void RegisterOnce() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = ClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

TTestWindow::TTestWindow() {
  RegisterOnce();
  Window = CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
  // The object's pointer goes in before Proc does, so Proc finds it from its first message on.
  // What CreateWindowExW sends went to DefWindowProcW and is not counted.
  SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
}

TTestWindow::TTestWindow(const wchar_t* caption, DWORD style, DWORD exStyle) {
  RegisterOnce();
  Window = CreateWindowExW(exStyle, ClassName, caption, style, 20, 20, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
}

TTestWindow::~TTestWindow() {
  // Proc still runs during DestroyWindow and writes to the maps, which outlive the destructor's
  // body.
  if (Window != nullptr) DestroyWindow(Window);
}

LRESULT CALLBACK TTestWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TTestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    // Counted before the handler runs, so a handler posting its own message again sees a count of
    // 1 on the first.
    ++self->Counts[message];
    self->LastW[message] = wParam;
    const auto it = self->Handlers.find(message);
    if (it != self->Handlers.end()) it->second.Handler(*self, wParam, lParam, it->second.Context);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void DrainQueue() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A WM_QUIT is removed but dropped, so it cannot end a later test's message loop.
    if (message.message != WM_QUIT) DispatchMessageW(&message);
  }
}

}  // namespace pebblon
