// about_box.cpp -- the About box's layout, link and keys.
#include "about_box.h"

#include "about_text.h"

#include <commctrl.h>

#include <utility>

namespace pebblon {

TAboutBox::TAboutBox(std::function<void(const std::wstring&)> open)
    : TDialogBox(L"About", 344, 272, true), Open(std::move(open)) {
  NameFont = MakeFont(L"Comic Sans MS", 33, true);
  VersionFont = MakeFont(L"MS Sans Serif", 13, true);
  LinkFont = MakeFont(L"MS Sans Serif", 13, false, true);
}

void TAboutBox::Build() {
  AddControl(L"STATIC", L"Pebblon", SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN | SS_NOPREFIX,
             {16, 16, 313, 49}, NameId, NameFont);
  AddControl(L"STATIC", L"Version " PEBBLON_VERSION, SS_LEFT | SS_NOPREFIX, {129, 80, 86, 16},
             VersionId, VersionFont);
  HWND link = AddControl(L"STATIC", Widen(WebAddressCaption(MakerWebAddress)),
                         SS_LEFT | SS_NOPREFIX | SS_NOTIFY, {98, 144, 147, 16}, LinkId, LinkFont);
  AddControl(L"BUTTON", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {134, 232, 75, 25}, OkId);
  SetDefaultButton(OkId);

  // The link's hint, shown on hover. The tip belongs to the dialog and goes with it.
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(),
                             nullptr, Instance, nullptr);
  if (tip != nullptr) {
    static wchar_t hint[] = L"Click here to access web site";
    TOOLINFOW tool{};
    // The first size every version of the tips knows (no manifest asks for a later one).
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(link);
    tool.lpszText = hint;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void TAboutBox::FormShow() { FocusControl(OkId); }

bool TAboutBox::Command(int id, int code) {
  // "Ok", Enter, Esc and the close box all close the box with result OK.
  if ((id == OkId && code == BN_CLICKED) || id == IDCANCEL) {
    End(IDOK);
    return true;
  }
  if (id == LinkId && code == STN_CLICKED) {
    Open(Widen(MakerWebAddress));
    return true;
  }
  return false;
}

bool TAboutBox::Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  if (message == WM_CTLCOLORSTATIC) {
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    if (id != NameId && id != LinkId) return false;
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, id == NameId ? RGB(128, 0, 0) : RGB(0, 0, 255));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }
  if (message == WM_SETCURSOR && reinterpret_cast<HWND>(wParam) == Control(LinkId)) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    SetWindowLongPtrW(Handle(), DWLP_MSGRESULT, TRUE);
    result = TRUE;
    return true;
  }
  return false;
}

}  // namespace pebblon
