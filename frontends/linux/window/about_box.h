// about_box.h -- TAboutForm: the program's name, version and the maker's web address.
#pragma once

#include "about_text.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace pebblon {

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  // Shows the box modally, centred on the screen; returns when it is closed.
  void Execute();

  QLabel* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label4 = nullptr;
  QPushButton* Button1 = nullptr;

 public slots:
  // "Ok", Enter and Esc all close the box with result OK.
  void reject() override;

 private:
  void Label4Click();
};

}  // namespace pebblon
