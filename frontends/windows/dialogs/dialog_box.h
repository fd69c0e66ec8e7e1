// dialog_box.h -- a modal dialog made in code: its frame from an in-memory
// template, its controls placed in pixels, the client area exactly as given.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace pebblon {

// The core's UTF-8 text for the W functions (text that is not UTF-8, which
// the program never makes, shows as nothing).
std::wstring Widen(const std::string& utf8);

// Where a control sits in its dialog's client area, in pixels.
struct TPlace {
  int X, Y, Width, Height;
};

// The C++ side of one dialog lives for the whole run; its window exists only
// while it is shown (DialogBoxIndirectParamW makes and ends it, and runs the
// modal loop with the dialog keys). Controls are made on every showing in
// Build; whatever a dialog keeps between showings it keeps in members.
class TDialogBox {
 public:
  virtual ~TDialogBox();
  TDialogBox(const TDialogBox&) = delete;
  TDialogBox& operator=(const TDialogBox&) = delete;

  // Shows the dialog modally over owner, centred on the screen; returns the
  // result given to End, or IDCANCEL when CloseDialogs ended it (or -1 when
  // the window could not be made).
  INT_PTR Run(HINSTANCE instance, HWND owner);

  // The window while shown, else null.
  HWND Handle() const { return Window; }

  // The innermost dialog of this kind that is open, else null.
  static HWND Innermost();

 protected:
  // caption, client area in pixels; closeBox: a system menu with a close
  // box (the settings dialogs have none).
  TDialogBox(std::wstring caption, int clientWidth, int clientHeight, bool closeBox);

  // Makes the controls (WM_INITDIALOG); the first focus and everything the
  // showing fills in come after, in FormShow.
  virtual void Build() = 0;
  virtual void FormShow() {}
  // WM_COMMAND from a control or the dialog keys (IDOK: Enter without a
  // default button, IDCANCEL: Esc and the close box). True when handled.
  virtual bool Command(int id, int code) = 0;
  // Any other message; true when handled, with its result in `result`.
  virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
  // The window is going: read what the next showing keeps.
  virtual void Closing() {}

  // A child control at `place`, in the dialog font unless told otherwise;
  // made in creation order, which is the tab order.
  HWND AddControl(const wchar_t* windowClass, const std::wstring& text, DWORD style, TPlace place,
                  int id, HFONT font = nullptr, DWORD exStyle = 0);
  // The dialog's push button `id` that Enter presses.
  void SetDefaultButton(int id);
  // Moves the focus to a control, as Tab would (the default button follows).
  void FocusControl(int id);
  HWND Control(int id) const { return GetDlgItem(Window, id); }
  void End(INT_PTR result);

  // A font kept for the dialog's life: face, cell height in pixels.
  HFONT MakeFont(const wchar_t* face, int pixelHeight, bool bold = false, bool underline = false);
  // "MS Sans Serif", 13 pixels: the dialogs' font.
  HFONT DialogFont() const { return Font; }

  HINSTANCE Instance = nullptr;

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void PlaceFrame(HWND owner);

  std::wstring Caption;
  int ClientWidth;
  int ClientHeight;
  bool CloseBox;
  HWND Window = nullptr;
  std::vector<HFONT> Fonts;
  HFONT Font = nullptr;
};

// A push button that never takes the default: Enter belongs to the
// dialog's "Ok" even while this one has the focus; Space and clicks press it.
void KeepOffDefault(HWND button);

// Ends every open dialog and message box of this thread with IDCANCEL, and
// any pulled-down menu: each would hold a running game's wait.
void CloseDialogs();

}  // namespace pebblon
