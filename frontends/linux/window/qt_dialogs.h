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
  // beside the program; the help window is made at once.
  TQtDialogs(QWidget& window, QString helpFile);
  ~TQtDialogs() override;
  TQtDialogs(const TQtDialogs&) = delete;
  TQtDialogs& operator=(const TQtDialogs&) = delete;

  // The dialogs, in the program's start-up order (after the main window's
  // creation): high scores, About, sound, joystick, keyboard. Created once,
  // kept hidden between showings; they edit `settings` and play on `sound`.
  void CreateDialogs(TSettings& settings, TSoundEffects& sound);

  THelpViewer& HelpViewer() { return *Help; }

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
  std::unique_ptr<THelpViewer> Help;
  // Children of the window.
  THSForm* HighScoresDialog = nullptr;
  TAboutForm* AboutDialog = nullptr;
  TSoundForm* SoundDialog = nullptr;
  TJSForm* JoystickDialog = nullptr;
  TKBForm* KeyboardDialog = nullptr;
};

}  // namespace pebblon
