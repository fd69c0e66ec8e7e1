// settings_dialog.cpp -- the settings dialogs' shared frame.
#include "settings_dialog.h"

#include <QFont>
#include <QKeyEvent>
#include <QScreen>

namespace pebblon {

TSettingsDialog::TSettingsDialog(const QString& caption, int clientWidth, int clientHeight,
                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  // This replaces all window flags; with CustomizeWindowHint only the hints named here apply, so
  // no close button appears.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(clientWidth, clientHeight);
  setModal(true);
  QFont dialogFont(QStringLiteral("MS Sans Serif"));
  dialogFont.setPixelSize(13);
  setFont(dialogFont);
}

void TSettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* s = screen(); s != nullptr) {
    // The frame includes the window's title bar and borders, so the whole window is centred, not
    // just its client area.
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
  FormShow();
}

// QDialog would reject the dialog on Escape; other keys still reach it, so Enter presses the
// default button.
void TSettingsDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pebblon
