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

namespace {

// The dialog in `slot`, made by `make` on its first showing.
template <class TDialog, class TMake>
TDialog& Made(TDialog*& slot, TMake make) {
  // The slot is a reference to the pointer member, so the new dialog is stored there and later
  // calls return it without running make.
  if (slot == nullptr) slot = make();
  return *slot;
}

}  // namespace

TQtDialogs::TQtDialogs(QWidget& window, QString helpFile)
    : Window(window), HelpFile(std::move(helpFile)) {}

// Defined here, where THelpViewer is a complete type: the unique_ptr cannot delete the merely
// declared class of the header.
TQtDialogs::~TQtDialogs() = default;

// Only the addresses are kept, so both objects must outlive the dialogs. The high-score, keyboard,
// joystick and sound showings dereference them and need this call first.
void TQtDialogs::CreateDialogs(TSettings& settings, TSoundEffects& sound) {
  Settings = &settings;
  Sound = &sound;
}

THelpViewer& TQtDialogs::HelpViewer() {
  if (Help == nullptr) Help = std::make_unique<THelpViewer>(HelpFile);
  return *Help;
}

std::optional<std::string> TQtDialogs::AskName(int32_t player, const std::string& name) {
  return AskHighScoreName(&Window, player, name);
}

void TQtDialogs::ShowHighScores() {
  Made(HighScoresDialog, [this] { return new THSForm(Settings->HighScores, &Window); }).exec();
}

void TQtDialogs::ShowMessage(const std::string& text) {
  QMessageBox::information(&Window, QApplication::applicationName(), QString::fromStdString(text),
                           QMessageBox::Ok);
}

void TQtDialogs::ShowKeyboardSettings() {
  Made(KeyboardDialog, [this] { return new TKBForm(Settings->Controls, &Window); }).exec();
}

void TQtDialogs::ShowJoystickSettings() {
  Made(JoystickDialog, [this] { return new TJSForm(Settings->Controls, &Window); }).exec();
}

void TQtDialogs::ShowSoundSettings() {
  Made(SoundDialog, [this] { return new TSoundForm(Settings->Sound, *Sound, &Window); }).exec();
}

void TQtDialogs::ShowAbout() {
  Made(AboutDialog, [this] { return new TAboutForm(&Window); }).Execute();
}

void TQtDialogs::ShowHelpContents() { HelpViewer().ShowContents(); }

void TQtDialogs::CloseAll() {
  // An open menu is a popup, not a modal window, so the loop below would not find it.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  // Each pass closes the active modal window and so uncovers the one beneath it. The limit of 16
  // ends the loop even if a window stays open.
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == &Window) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }
  // Tests the pointer rather than calling HelpViewer(), which would create the window just to
  // close it.
  if (Help != nullptr) Help->close();
}

}  // namespace pebblon
