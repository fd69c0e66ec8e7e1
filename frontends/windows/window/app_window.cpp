// app_window.cpp -- the application window: hidden, titled "Pebblon", owner of the main window.
#include "app_window.h"

namespace pebblon {

namespace {

constexpr const wchar_t* ClassName = L"PebblonApplication";
constexpr UINT RaiseMessage = WM_APP + 1;

HWND RaisedWindow(HWND application) {
  return reinterpret_cast<HWND>(GetWindowLongPtrW(application, GWLP_USERDATA));
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING: {
      // Shown from outside (a second start restoring it): stay hidden,
      // and raise the main window once this call is over. Z-order changes
      // alone are the main window's own moves dragging its owner along.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if ((pos->flags & SWP_SHOWWINDOW) != 0) {
        pos->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
        PostMessageW(window, RaiseMessage, 0, 0);
      }
      return 0;
    }
    case WM_ACTIVATE:
      // Activated from outside (a second start bringing it to the top).
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(window, RaiseMessage, 0, 0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        PostMessageW(window, RaiseMessage, 0, 0);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Closing the application closes its main window, with its close steps.
      if (HWND main = RaisedWindow(window)) PostMessageW(main, WM_CLOSE, 0, 0);
      return 0;
    case RaiseMessage:
      if (HWND main = RaisedWindow(window)) RaiseWindow(main);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreateApplicationWindow(HINSTANCE instance, HICON icon, HICON smallIcon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ApplicationProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.hIconSm = smallIcon;
  windowClass.lpszClassName = ClassName;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, ApplicationTitle, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         instance, nullptr);
}

void SetRaisedWindow(HWND application, HWND main) {
  SetWindowLongPtrW(application, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(main));
}

void RaiseWindow(HWND window) {
  if (!IsWindowVisible(window)) return;  // closing, or not shown yet
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // An open dialog of the window comes forward, not the window it holds.
  HWND front = GetLastActivePopup(window);
  if (front == nullptr || !IsWindowVisible(front)) front = window;
  SetForegroundWindow(front);
  BringWindowToTop(front);
}

}  // namespace pebblon
