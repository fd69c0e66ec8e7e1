// keyboard_dialog.h -- "Keyboard Settings": one key for each of the five
// ship controls (module KBoard).
#pragma once

#include "settings_dialog.h"
#include "game_settings.h"


#include <array>

class QComboBox;
class QPushButton;

namespace pebblon {

// Created once at start-up and kept, so a list keeps its last selection
// between showings; the main window shows it with exec(). Changes the five
// keys of the settings it was given, and only through "Ok".
class TKBForm : public TSettingsDialog {
  Q_OBJECT

 public:
  explicit TKBForm(TControlSettings& controls, QWidget* parent = nullptr);

  // Selects each control's key in its list and gives "Ok" the focus. A key
  // the table does not hold leaves its list's selection as it was.
  void FormShow() override;
  // The "Default" buttons of the fire, thrust, left, right and hyperspace rows.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button6Click();
  // "Ok": each control takes the key selected in its list (a list without a
  // selection keeps the control's key), then the dialog closes.
  void Button5Click();

 private:
  static constexpr int32_t RowCount = 5;

  void SelectDefault(int32_t row);

  TControlSettings& Controls;
  std::array<QComboBox*, RowCount> Lists{};
  QPushButton* Button5 = nullptr;
};

}  // namespace pebblon
