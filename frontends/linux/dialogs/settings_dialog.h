// settings_dialog.h -- what the settings dialogs share: fixed size, a caption
// without buttons, the dialog font, centred on the screen, no Cancel.
#pragma once

#include <QDialog>
#include <QString>

namespace pebblon {

// Base of the settings dialogs: a caption, a fixed client area, no caption
// buttons, font "MS Sans Serif" 13 px (the program maps the face to one it
// has). Each showing centres the dialog on its screen and calls FormShow.
class TSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  TSettingsDialog(const QString& caption, int clientWidth, int clientHeight, QWidget* parent);

  // Fills the controls from the settings; called every time the dialog shows.
  virtual void FormShow() = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  // There is no Cancel: Escape must not close the dialog as one.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pebblon
