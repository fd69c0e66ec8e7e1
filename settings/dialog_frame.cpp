// dialog_frame.cpp -- the settings dialogs' shared frame.
#include "dialog_frame.h"

#include <QDialog>
#include <QFont>
#include <QScreen>

namespace pebblon {

// Gives a settings dialog its fixed, modal frame and, in a separate step, centres it on its
// screen.
void SetUpDialogFrame(QDialog& dialog, const QString& caption, int clientWidth, int clientHeight) {
  dialog.setWindowTitle(caption);
  // Replaces all earlier flags; Qt hides a visible window when they change, so call this before
  // showing it.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  dialog.setFixedSize(clientWidth, clientHeight);
  dialog.setModal(true);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(13);
  dialog.setFont(font);
}

void CentreOnScreen(QDialog& dialog) {
  const QScreen* screen = dialog.screen();
  if (screen == nullptr) return;
  // Counts caption and borders once the window has them; move() places the frame's corner too.
  QRect frame = dialog.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  dialog.move(frame.topLeft());
}

}  // namespace pebblon
