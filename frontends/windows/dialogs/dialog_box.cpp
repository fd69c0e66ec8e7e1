// dialog_box.cpp -- the modal dialog frame: template, pixel placing, the
// dialog procedure, and the close of every open dialog.
#include "dialog_box.h"

#include "wide_text.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <utility>

namespace pebblon {

namespace {

// Open dialogs of ours, outermost first (one thread: no lock).
std::vector<TDialogBox*>& OpenBoxes() {
  static std::vector<TDialogBox*> boxes;
  return boxes;
}

constexpr DWORD FrameStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;

// The in-memory DLGTEMPLATE: no items (Build makes them in pixels), no
// menu, the standard dialog class and the caption. Its size is set in
// pixels once the window exists, so the template's dialog units stay 0.
std::vector<WORD> Template(DWORD style, const std::wstring& caption) {
  std::vector<WORD> words;
  const auto put32 = [&words](DWORD value) {
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
  };
  put32(style);
  put32(0);             // extended style
  words.push_back(0);   // no items
  for (int i = 0; i < 4; ++i) words.push_back(0);  // x, y, cx, cy
  words.push_back(0);   // no menu
  words.push_back(0);   // the dialog class
  words.insert(words.end(), caption.begin(), caption.end());
  words.push_back(0);
  return words;
}

LRESULT CALLBACK OffDefaultProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    // Not a push button to the dialog manager: focusing it leaves the
    // default where it is, and Enter goes to the default button.
    const LRESULT code = DefSubclassProc(button, message, wParam, lParam);
    return (code & ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) | DLGC_BUTTON;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(button, OffDefaultProcedure, 0);
  return DefSubclassProc(button, message, wParam, lParam);
}

BOOL CALLBACK EndIfDialog(HWND window, LPARAM) {
  wchar_t name[16] = {};
  // "#32770": the dialog class, ours and the message boxes' alike.
  if (GetClassNameW(window, name, 16) > 0 && std::wcscmp(name, L"#32770") == 0) {
    EndDialog(window, IDCANCEL);
    // Wakes the dialog's loop should it be waiting for a message.
    PostMessageW(window, WM_NULL, 0, 0);
  }
  return TRUE;
}

}  // namespace

std::wstring Widen(const std::string& utf8) { return Utf8ToWide(utf8).value_or(std::wstring()); }

TDialogBox::TDialogBox(std::wstring caption, int clientWidth, int clientHeight, bool closeBox)
    : Caption(std::move(caption)),
      ClientWidth(clientWidth),
      ClientHeight(clientHeight),
      CloseBox(closeBox) {
  Font = MakeFont(L"MS Sans Serif", 13);
}

TDialogBox::~TDialogBox() {
  if (Window != nullptr) DestroyWindow(Window);
  for (HFONT font : Fonts) DeleteObject(font);
}

INT_PTR TDialogBox::Run(HINSTANCE instance, HWND owner) {
  if (Window != nullptr) {
    // Already open further out: bring it forward rather than nest a second.
    SetForegroundWindow(Window);
    return IDCANCEL;
  }
  Instance = instance;
  const std::vector<WORD> words = Template(FrameStyle | (CloseBox ? WS_SYSMENU : 0), Caption);
  return DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), owner,
                                 Procedure, reinterpret_cast<LPARAM>(this));
}

HWND TDialogBox::Innermost() {
  return OpenBoxes().empty() ? nullptr : OpenBoxes().back()->Window;
}

bool TDialogBox::Message(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

HWND TDialogBox::AddControl(const wchar_t* windowClass, const std::wstring& text, DWORD style,
                            TPlace place, int id, HFONT font, DWORD exStyle) {
  HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                 place.X, place.Y, place.Width, place.Height, Window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance, nullptr);
  if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : Font), FALSE);
  return control;
}

void TDialogBox::SetDefaultButton(int id) { SendMessageW(Window, DM_SETDEFID, static_cast<WPARAM>(id), 0); }

void TDialogBox::FocusControl(int id) {
  SendMessageW(Window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE);
}

void TDialogBox::End(INT_PTR result) {
  if (Window != nullptr) EndDialog(Window, result);
}

HFONT TDialogBox::MakeFont(const wchar_t* face, int pixelHeight, bool bold, bool underline) {
  // The height is the font's cell height, as the classic dialog font's 13
  // pixels (8 points) are meant: the layout's 21-pixel lists and 16-pixel
  // labels are sized for it.
  HFONT font = CreateFontW(pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, face);
  if (font != nullptr) Fonts.push_back(font);
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void TDialogBox::PlaceFrame(HWND owner) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_EXSTYLE));
  RECT frame{0, 0, ClientWidth, ClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : Window, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  const RECT& work = monitor.rcWork;
  const auto place = [&] {
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    SetWindowPos(Window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place();
  // The frame the system draws may differ from what it computed: the
  // client area is what must come out as given.
  RECT client{};
  GetClientRect(Window, &client);
  if (client.right != ClientWidth || client.bottom != ClientHeight) {
    width += ClientWidth - client.right;
    height += ClientHeight - client.bottom;
    place();
  }
}

INT_PTR CALLBACK TDialogBox::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TDialogBox*>(GetWindowLongPtrW(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<TDialogBox*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    self->Window = window;
    OpenBoxes().push_back(self);
    self->PlaceFrame(GetWindow(window, GW_OWNER));
    self->Build();
    self->FormShow();
    return FALSE;  // FormShow gave the focus
  }
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      return self->Command(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_DESTROY:
      self->Closing();
      return FALSE;
    case WM_NCDESTROY: {
      std::vector<TDialogBox*>& boxes = OpenBoxes();
      boxes.erase(std::remove(boxes.begin(), boxes.end(), self), boxes.end());
      self->Window = nullptr;
      SetWindowLongPtrW(window, DWLP_USER, 0);
      return FALSE;
    }
    default: {
      INT_PTR result = FALSE;
      return self->Message(message, wParam, lParam, result) ? result : FALSE;
    }
  }
}

void KeepOffDefault(HWND button) { SetWindowSubclass(button, OffDefaultProcedure, 0, 0); }

void CloseDialogs() {
  EndMenu();
  EnumThreadWindows(GetCurrentThreadId(), EndIfDialog, 0);
}

}  // namespace pebblon
