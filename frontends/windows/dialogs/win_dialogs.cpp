// win_dialogs.cpp -- the program's dialogs, message box and help on Win32.
#include "win_dialogs.h"

#include "about_box.h"
#include "high_scores_dialog.h"
#include "settings_dialogs.h"
#include "settings_store.h"
#include "wide_text.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

namespace pebblon {

// Runs the program's modal dialogs and message boxes over the innermost open dialog, or over the
// main window when none is open. CreateDialogs must come before the high scores, settings and
// About dialogs are shown, as their pointers are null until then; the name prompt exists from
// construction. The help and the About box's link share one path, OpenOrSay, which turns a failed
// open into a message.
std::wstring HelpFileBesideProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A full buffer means the name was cut short, so 260 units grow to 520. A failed call gives 0,
    // which ends the loop with an empty path and leaves the bare help file name.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // a long path: try again with room for it
  }
  const size_t slash = path.find_last_of(L"\\/");
  // Keeps the separator: in C:\Games\p.exe the last slash is at 8, so 9 characters stay.
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  return path + WinHelpFileName;
}

bool ShellOpen(HWND owner, const std::wstring& target) {
  // Some "open" handlers are COM objects; the shell asks for an apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // Balances only a successful call, S_FALSE (already initialized) included; a thread in another
  // apartment mode gets a failure and must not uninitialize.
  if (SUCCEEDED(com)) CoUninitialize();
  return result > 32;
}

TWinDialogs::TWinDialogs(HINSTANCE instance, HWND owner, std::wstring helpFile)
    : Instance(instance), Owner(owner), HelpFile(std::move(helpFile)) {
  // The slider and the link's hint are common controls.
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&classes);
  Prompt = std::make_unique<TNamePrompt>();
}

// Defined here because unique_ptr needs the dialog classes complete to delete them, and the header
// only declares them.
TWinDialogs::~TWinDialogs() = default;

void TWinDialogs::CreateDialogs(TSettings& settings, TSoundEffects& sound) {
  HighScoresDialog = std::make_unique<THighScoresDialog>(settings.HighScores);
  AboutDialog = std::make_unique<TAboutBox>([this](const std::wstring& address) { OpenOrSay(address); });
  SoundDialog = std::make_unique<TSoundDialog>(settings.Sound, sound);
  JoystickDialog = std::make_unique<TJoystickDialog>(settings.Controls);
  KeyboardDialog = std::make_unique<TKeyboardDialog>(settings.Controls);
}

HWND TWinDialogs::ActiveDialog() const { return TDialogBox::Innermost(); }

HWND TWinDialogs::OwnerNow() const {
  HWND dialog = ActiveDialog();
  return dialog != nullptr ? dialog : Owner;
}

std::optional<std::string> TWinDialogs::AskName(int32_t player, const std::string& name) {
  return Prompt->Ask(Instance, OwnerNow(), player, name);
}

void TWinDialogs::ShowHighScores() { HighScoresDialog->Run(Instance, OwnerNow()); }

void TWinDialogs::ShowMessage(const std::string& text) {
  MessageBoxW(OwnerNow(), Widen(text).c_str(), MessageTitle, MB_OK | MB_ICONINFORMATION);
}

void TWinDialogs::ShowKeyboardSettings() { KeyboardDialog->Run(Instance, OwnerNow()); }

void TWinDialogs::ShowJoystickSettings() { JoystickDialog->Run(Instance, OwnerNow()); }

void TWinDialogs::ShowSoundSettings() { SoundDialog->Run(Instance, OwnerNow()); }

void TWinDialogs::ShowAbout() { AboutDialog->Run(Instance, OwnerNow()); }

void TWinDialogs::ShowHelpContents() { OpenOrSay(HelpFile); }

void TWinDialogs::OpenOrSay(const std::wstring& target) {
  if (!Open(OwnerNow(), target)) ShowMessage("Cannot open " + WideToUtf8(target) + ".");
}

void TWinDialogs::CloseAll() { CloseDialogs(); }

}  // namespace pebblon
