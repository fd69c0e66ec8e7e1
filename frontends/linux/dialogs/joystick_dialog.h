// joystick_dialog.h -- "Joystick Settings": no joystick, joystick #1 or
// joystick #2 for each player (module JStick).
#pragma once

#include "settings_dialog.h"
#include "control_dialog_rules.h"


#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace pebblon {

// Created once at start-up and kept; the main window shows it with exec().
// Changes Joystick1 and Joystick2 of the settings it was given, only through "Ok".
class TJSForm : public TSettingsDialog {
  Q_OBJECT

 public:
  explicit TJSForm(TControlSettings& controls, QWidget* parent = nullptr);

  // Selects each player's choice in the player's group (a choice outside
  // 0..2, only from an edited store, shows as the nearest item) and gives
  // "Ok" the focus.
  void FormShow() override;
  // "Ok": each player's choice := the position selected in the player's group.
  void Button1Click();

 private:
  static constexpr int32_t ItemCount = JoystickItemCount;
  using TGroup = std::array<QRadioButton*, ItemCount>;

  static TGroup MakeGroup(QGroupBox& box);
  static void Select(const TGroup& group, int32_t choice);
  static int32_t Selected(const TGroup& group, int32_t current);

  TControlSettings& Controls;
  TGroup Player1Items{};
  TGroup Player2Items{};
  QPushButton* Button1 = nullptr;
};

}  // namespace pebblon
