// qt_dialogs.h -- the program's dialogs, message box and help as Qt windows.
#pragma once

#include "dialogs.h"

#include <QString>

#include <memory>

class QWidget;

namespace pebblon {

class TAboutForm;
class THelpViewer;
class THSForm;
class TJSForm;
class TKBForm;
class TSoundEffects;
class TSoundForm;
struct TSettings;

class TQtDialogs final : public IDialogs {
 public:
  // window: the main window, parent of the dialogs. helpFile: the help
  // beside the program.
  TQtDialogs(QWidget& window, QString helpFile);
  ~TQtDialogs() override;
  TQtDialogs(const TQtDialogs&) = delete;
  TQtDialogs& operator=(const TQtDialogs&) = delete;

  // The dialogs (high scores, About, sound, joystick, keyboard) edit
  // `settings` and play on `sound`; called once, after the main window's
  // creation. Each dialog and the help window is made when it is first
  // shown, not here: a player sees no difference, and the start does not
  // wait for windows that most runs never open. Once made, each is kept,
  // hidden between showings.
  void CreateDialogs(TSettings& settings, TSoundEffects& sound);

  // The help window, made now if it was not yet.
  THelpViewer& HelpViewer();

  std::optional<std::string> AskName(int32_t player, const std::string& name) override;
  void ShowHighScores() override;
  void ShowMessage(const std::string& text) override;
  void ShowKeyboardSettings() override;
  void ShowJoystickSettings() override;
  void ShowSoundSettings() override;
  void ShowAbout() override;
  void ShowHelpContents() override;
  void CloseAll() override;

 private:
  QWidget& Window;
  QString HelpFile;
  std::unique_ptr<THelpViewer> Help;
  TSettings* Settings = nullptr;
  TSoundEffects* Sound = nullptr;
  // Children of the window.
  THSForm* HighScoresDialog = nullptr;
  TAboutForm* AboutDialog = nullptr;
  TSoundForm* SoundDialog = nullptr;
  TJSForm* JoystickDialog = nullptr;
  TKBForm* KeyboardDialog = nullptr;
};

}  // namespace pebblon
