// joystick_dialog.cpp -- the Joystick Settings dialog's layout and rules.
#include "joystick_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>


namespace pebblon {

TJSForm::TJSForm(TControlSettings& controls, QWidget* parent)
    : TSettingsDialog(QStringLiteral("Joystick Settings"), 232, 253, parent), Controls(controls) {

  auto* player1 = new QGroupBox(QStringLiteral("Player 1"), this);
  player1->setObjectName(QStringLiteral("Player1"));
  player1->setGeometry(16, 16, 201, 89);
  Player1Items = MakeGroup(*player1);

  auto* player2 = new QGroupBox(QStringLiteral("Player 2"), this);
  player2->setObjectName(QStringLiteral("Player2"));
  player2->setGeometry(16, 112, 201, 89);
  Player2Items = MakeGroup(*player2);

  // Fusion puts a group's caption above its frame; the desktop dialog look
  // sets it into the frame's top line. Made after the groups, so that it
  // outlives them.
  if (QStyle* framed = QStyleFactory::create(QStringLiteral("Windows"))) {
    framed->setParent(this);
    player1->setStyle(framed);
    player2->setStyle(framed);
  }

  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(68, 216, 97, 25);
  Button1->setDefault(true);  // Enter on an item takes the choices
  connect(Button1, &QPushButton::clicked, this, &TJSForm::Button1Click);
}

TJSForm::TGroup TJSForm::MakeGroup(QGroupBox& box) {
  TGroup group{};
  // Three items spread evenly inside the frame, below its caption, as a
  // radio group lays them out; the style says where the inside begins.
  auto* column = new QVBoxLayout(&box);
  column->setContentsMargins(8, 2, 8, 4);
  column->setSpacing(0);
  for (int32_t item = 0; item < ItemCount; ++item) {
    auto* button = new QRadioButton(QString::fromLatin1(JoystickItems[static_cast<size_t>(item)]), &box);
    column->addWidget(button);
    group[static_cast<size_t>(item)] = button;
  }
  group[0]->setChecked(true);
  return group;
}

void TJSForm::Select(const TGroup& group, int32_t choice) {
  group[static_cast<size_t>(JoystickItem(choice))]->setChecked(true);
}

int32_t TJSForm::Selected(const TGroup& group, int32_t current) {
  for (int32_t item = 0; item < ItemCount; ++item) {
    if (group[static_cast<size_t>(item)]->isChecked()) return item;
  }
  return current;
}

void TJSForm::FormShow() {
  Select(Player1Items, Controls.Joystick1);
  Select(Player2Items, Controls.Joystick2);
  Button1->setFocus();
}

void TJSForm::Button1Click() {
  Controls.Joystick1 = Selected(Player1Items, Controls.Joystick1);
  Controls.Joystick2 = Selected(Player2Items, Controls.Joystick2);
  accept();
}

}  // namespace pebblon
