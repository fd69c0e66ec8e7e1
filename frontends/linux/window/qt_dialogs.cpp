// qt_dialogs.cpp -- the program's dialogs, message box and help as Qt windows.
#include "qt_dialogs.h"

#include "about_box.h"
#include "help_viewer.h"
#include "high_scores_dialog.h"
#include "joystick_dialog.h"
#include "keyboard_dialog.h"
#include "settings_store.h"
#include "sound_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <utility>

namespace pebblon {

TQtDialogs::TQtDialogs(QWidget& window, QString helpFile)
    : Window(window), Help(std::make_unique<THelpViewer>(std::move(helpFile))) {}

TQtDialogs::~TQtDialogs() = default;

void TQtDialogs::CreateDialogs(TSettings& settings, TSoundEffects& sound) {
  HighScoresDialog = new THSForm(settings.HighScores, &Window);
  AboutDialog = new TAboutForm(&Window);
  SoundDialog = new TSoundForm(settings.Sound, sound, &Window);
  JoystickDialog = new TJSForm(settings.Controls, &Window);
  KeyboardDialog = new TKBForm(settings.Controls, &Window);
}

std::optional<std::string> TQtDialogs::AskName(int32_t player, const std::string& name) {
  return AskHighScoreName(&Window, player, name);
}

void TQtDialogs::ShowHighScores() { HighScoresDialog->exec(); }

void TQtDialogs::ShowMessage(const std::string& text) {
  QMessageBox::information(&Window, QApplication::applicationName(), QString::fromStdString(text),
                           QMessageBox::Ok);
}

void TQtDialogs::ShowKeyboardSettings() { KeyboardDialog->exec(); }

void TQtDialogs::ShowJoystickSettings() { JoystickDialog->exec(); }

void TQtDialogs::ShowSoundSettings() { SoundDialog->exec(); }

void TQtDialogs::ShowAbout() { AboutDialog->Execute(); }

void TQtDialogs::ShowHelpContents() { Help->ShowContents(); }

void TQtDialogs::CloseAll() {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == &Window) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }
  Help->close();
}

}  // namespace pebblon
