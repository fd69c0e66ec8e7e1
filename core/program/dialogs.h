// dialogs.h -- the program's dialogs, message box and help, as the program opens them.
//
// The front end implements this with its own dialogs, created once and kept
// hidden between showings. TProgram calls it on the program's one thread,
// from the menu commands, from EnterHighScores after a game, and from
// FormCloseQuery. Every Show... call is modal (returns when the dialog is
// closed) unless said otherwise; during a game it runs inside the game's
// wait, which holds the game until it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pebblon {

class IDialogs {
 public:
  virtual ~IDialogs() = default;

  // The "High Score!" prompt for player (1 or 2), its edit field holding
  // name, all selected. The text typed (UTF-8) on OK; nothing on Cancel or
  // when the prompt was closed by the window's close.
  virtual std::optional<std::string> AskName(int32_t player, const std::string& name) = 0;

  // The High Scores dialog, filled from the table as it stands now.
  virtual void ShowHighScores() = 0;

  // A message box with the program's title, `text` and an OK button.
  virtual void ShowMessage(const std::string& text) = 0;

  // The settings dialogs: keyboard, joystick and sound. They change the
  // settings they were given, only through their "Ok" (the sound dialog's
  // volume as its slider moves).
  virtual void ShowKeyboardSettings() = 0;
  virtual void ShowJoystickSettings() = 0;
  virtual void ShowSoundSettings() = 0;

  // The About box.
  virtual void ShowAbout() = 0;

  // Opens the help at its table of contents, or brings it forward. Not
  // modal: the help is a window of its own and returns at once.
  virtual void ShowHelpContents() = 0;

  // The window is closing: closes every open dialog, message box and menu
  // (each would hold a running game's wait) and the help window.
  virtual void CloseAll() = 0;
};

}  // namespace pebblon
