// main_window.cpp -- Form1: the main window, presenting the program on Win32.
#include "main_window.h"

#include "main_menu.h"
#include "program.h"
#include "win_text.h"

#include <algorithm>
#include <utility>

namespace pebblon {

namespace {

constexpr const wchar_t* ClassName = L"PebblonMainWindow";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_APPWINDOW;  // owned by the hidden application window, yet on the task bar

RECT WorkArea(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

TMainWindow::TMainWindow(HINSTANCE instance, HWND application, HICON icon, HICON smallIcon,
                         const Picture& playfield, const TStatusPanels& panels, std::function<void()> endProgram)
    : Playfield(playfield), Panel1(panels), EndLoop(std::move(endProgram)) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = Proc;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.hIconSm = smallIcon;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = ClassName;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;
  MainMenu1 = BuildMainMenu();
  Shortcuts = BuildAccelerators();
  const TWindowSize designed = OuterSize({PlayfieldWidth, PlayfieldHeight + StatusBarHeight});
  Window = CreateWindowExW(ExStyle, ClassName, Utf16(MainCaption).c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT,
                           designed.Width, designed.Height, application, MainMenu1, instance, this);
  if (Window == nullptr) DestroyMenu(MainMenu1);  // not taken over by a window
}

TMainWindow::~TMainWindow() {
  if (Window != nullptr) {
    SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
    DestroyWindow(Window);  // destroys MainMenu1 with it
  }
  if (Shortcuts != nullptr) DestroyAcceleratorTable(Shortcuts);
}

LRESULT CALLBACK TMainWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TMainWindow*>(create->lpCreateParams);
    self->Window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT TMainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Menu items and their shortcuts (accelerators) alike.
      if (lParam == 0) {
        Command(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_SIZE:
      Resized(wParam);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the playfield and the bar cover every pixel
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ACTIVATEAPP:
      // The program became, or stopped being, the active application: the
      // automatic pause and the sound follow it.
      if (Program != nullptr) {
        if (wParam != FALSE)
          Program->AppOnActivate();
        else
          Program->AppOnDeactivate();
      }
      return 0;
    case WM_CLOSE:
      // Close box, system menu, Alt+F4 and Exit: the program saves and
      // stops the game, then ends the loop (at once, or once a running game
      // has unwound). The window goes out of sight now either way.
      if (Program != nullptr) Program->FormClose();
      ::ShowWindow(Window, SW_HIDE);
      if (Program == nullptr) EndProgram();
      return 0;
    case WM_ENDSESSION:
      // Windows is shutting down or the user logs off: the process may end
      // as soon as this returns, so the close steps (the settings saved)
      // run now.
      if (wParam != FALSE && Program != nullptr) Program->FormClose();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Window, message, wParam, lParam);
}

void TMainWindow::Command(UINT id) {
  if (Program == nullptr) return;
  const TProgramCommand command = CommandOf(id);
  // A shortcut of a greyed item is not the item's command.
  if (command == nullptr || !ItemEnabled(MainMenu1, id)) return;
  (Program->*command)();
}

void TMainWindow::Resized(WPARAM kind) {
  // The playfield stretches; the bar keeps its height and moves to the bottom.
  InvalidateRect(Window, nullptr, FALSE);
  if (Program == nullptr) return;
  RECT outer{};
  GetWindowRect(Window, &outer);
  const TWindowState state = kind == SIZE_MAXIMIZED   ? TWindowState::Maximized
                             : kind == SIZE_MINIMIZED ? TWindowState::Minimized
                                                      : TWindowState::Normal;
  Program->FormResize({outer.right - outer.left, outer.bottom - outer.top}, state);
}

RECT TMainWindow::PlayfieldArea() const {
  RECT client{};
  GetClientRect(Window, &client);
  client.bottom = std::max(client.top, client.bottom - StatusBarHeight);
  return client;
}

RECT TMainWindow::StatusBarArea() const {
  RECT client{};
  GetClientRect(Window, &client);
  client.top = std::max(client.top, client.bottom - StatusBarHeight);
  return client;
}

void TMainWindow::Paint() {
  {
    TFrameLog::TTimed update(FrameLog, TFrameLog::TSpan::update);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Window, &paint);
    const RECT field = PlayfieldArea();
    RECT overlap{};
    if (IntersectRect(&overlap, &field, &paint.rcPaint)) {
      TFrameLog::TTimed playfield(FrameLog, TFrameLog::TSpan::paint);
      iBackGround.Paint(dc, field, Playfield);
    }
    const RECT bar = StatusBarArea();
    if (IntersectRect(&overlap, &bar, &paint.rcPaint)) PaintStatusBar(dc, bar);
    EndPaint(Window, &paint);
  }
  if (FrameLog != nullptr) FrameLog->Shown();
}

void TMainWindow::PaintStatusBar(HDC dc, const RECT& bar) {
  // Drawn off screen first: panels change during a game, and a bar drawn
  // in place would flicker.
  const int width = bar.right - bar.left;
  const int height = bar.bottom - bar.top;
  HDC buffer = CreateCompatibleDC(dc);
  HBITMAP bitmap = buffer != nullptr ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (bitmap != nullptr) {
    const HGDIOBJ previous = SelectObject(buffer, bitmap);
    Panel1.Paint(buffer, RECT{0, 0, width, height});
    BitBlt(dc, bar.left, bar.top, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, previous);
    DeleteObject(bitmap);
  } else {
    Panel1.Paint(dc, bar);
  }
  if (buffer != nullptr) DeleteDC(buffer);
}

void TMainWindow::ShowChanged(std::span<const TRect> changed) {
  if (Window == nullptr) return;
  const RECT field = PlayfieldArea();
  for (const TRect& area : changed) {
    const RECT shown = TPlayfieldPainter::ShownArea(area, Playfield.Width(), Playfield.Height(), field);
    if (shown.right > shown.left) InvalidateRect(Window, &shown, FALSE);
  }
}

void TMainWindow::SetCaption(const std::string& caption) { SetWindowTextW(Window, Utf16(caption).c_str()); }

void TMainWindow::ShowPanel(TPanelId panel, const TPanelLook& look) {
  Panel1.Show(panel, look);
  const RECT shown = TWinStatusBar::PanelRect(panel, StatusBarArea());
  InvalidateRect(Window, &shown, FALSE);
}

void TMainWindow::SetMenuState(const TGameMenuState& state) { ShowMenuState(MainMenu1, state); }

void TMainWindow::RequestClose() { SendMessageW(Window, WM_CLOSE, 0, 0); }

void TMainWindow::EndProgram() {
  if (EndLoop) EndLoop();
}

TWindowSize TMainWindow::OuterSize(TWindowSize client) const {
  // One menu line; a window too narrow for it wraps the menu, as any does.
  RECT rect{0, 0, client.Width, client.Height};
  AdjustWindowRectEx(&rect, Style, TRUE, ExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

TWindowSize TMainWindow::ScreenArea() const {
  const RECT area = WorkArea(Window);
  return {area.right - area.left, area.bottom - area.top};
}

void TMainWindow::ResizeWindow(TWindowSize size) {
  SetWindowPos(Window, nullptr, 0, 0, size.Width, size.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainWindow::ShowNormal() {
  if (IsZoomed(Window) || IsIconic(Window)) ::ShowWindow(Window, SW_RESTORE);
}

bool TMainWindow::Maximized() const {
  if (IsZoomed(Window)) return true;
  // Minimised from the maximised state: it comes back maximised, and is
  // stored so.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  return IsIconic(Window) && GetWindowPlacement(Window, &placement) &&
         (placement.flags & WPF_RESTORETOMAXIMIZED) != 0;
}

void TMainWindow::ShowWindow(bool maximized) {
  // Centred in the free area of its screen, at the size it was given.
  RECT outer{};
  GetWindowRect(Window, &outer);
  const RECT area = WorkArea(Window);
  const LONG width = outer.right - outer.left;
  const LONG height = outer.bottom - outer.top;
  const LONG left = area.left + std::max<LONG>((area.right - area.left - width) / 2, 0);
  const LONG top = area.top + std::max<LONG>((area.bottom - area.top - height) / 2, 0);
  SetWindowPos(Window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(Window, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(Window);
  SetForegroundWindow(Window);
}

}  // namespace pebblon
