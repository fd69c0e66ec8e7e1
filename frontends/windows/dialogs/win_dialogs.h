// win_dialogs.h -- the program's dialogs, message box and help on Win32.
#pragma once

#include "dialogs.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace pebblon {

class TAboutBox;
class THighScoresDialog;
class TJoystickDialog;
class TKeyboardDialog;
class TNamePrompt;
class TSoundDialog;
class TSoundEffects;
struct TSettings;

// The help beside the program: our help is HTML, opened by the browser.
inline constexpr const wchar_t* WinHelpFileName = L"pebblon.html";

// The program's title, the caption of its message boxes.
inline constexpr const wchar_t* MessageTitle = L"Pebblon";

// The help file's full name: the program file's folder and WinHelpFileName.
std::wstring HelpFileBesideProgram();

// Opens a file or web address with the shell's "open" (its default program,
// a normal window); true when it was opened.
using TShellOpen = std::function<bool(HWND owner, const std::wstring& target)>;
bool ShellOpen(HWND owner, const std::wstring& target);

class TWinDialogs final : public IDialogs {
 public:
  // owner: the main window, owner of every dialog and message box.
  // helpFile: the help's full name (HelpFileBesideProgram()).
  TWinDialogs(HINSTANCE instance, HWND owner, std::wstring helpFile);
  ~TWinDialogs() override;
  TWinDialogs(const TWinDialogs&) = delete;
  TWinDialogs& operator=(const TWinDialogs&) = delete;

  // The dialogs, in the program's start-up order: high scores, About,
  // sound, joystick, keyboard. Made once and kept (their windows exist
  // while they are shown); they edit `settings` and play on `sound`.
  void CreateDialogs(TSettings& settings, TSoundEffects& sound);

  // The innermost dialog of ours that is open, else null (all are modal:
  // their own loops call IsDialogMessage).
  HWND ActiveDialog() const;

  // Replaces the shell's "open" for the help and the About box's link.
  void SetShellOpen(TShellOpen open) { Open = std::move(open); }

  std::optional<std::string> AskName(int32_t player, const std::string& name) override;
  void ShowHighScores() override;
  void ShowMessage(const std::string& text) override;
  void ShowKeyboardSettings() override;
  void ShowJoystickSettings() override;
  void ShowSoundSettings() override;
  void ShowAbout() override;
  // Opens the HTML help in the browser; a message says so when it cannot.
  void ShowHelpContents() override;
  // Ends every open dialog and message box (as if cancelled) and any
  // pulled-down menu. The help is the browser's window: it stays.
  void CloseAll() override;

 private:
  // The window a new box goes over: the open dialog, else the main window.
  HWND OwnerNow() const;
  void OpenOrSay(const std::wstring& target);

  HINSTANCE Instance;
  HWND Owner;
  std::wstring HelpFile;
  TShellOpen Open = ShellOpen;
  std::unique_ptr<THighScoresDialog> HighScoresDialog;
  std::unique_ptr<TAboutBox> AboutDialog;
  std::unique_ptr<TSoundDialog> SoundDialog;
  std::unique_ptr<TJoystickDialog> JoystickDialog;
  std::unique_ptr<TKeyboardDialog> KeyboardDialog;
  std::unique_ptr<TNamePrompt> Prompt;
};

}  // namespace pebblon
