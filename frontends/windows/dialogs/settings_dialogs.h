// settings_dialogs.h -- "Keyboard Settings", "Joystick Settings" and
// "Sound Effects": they change the settings only through their "Ok" (the
// volume as the slider moves) and have no Cancel; Esc does nothing.
#pragma once

#include "dialog_box.h"
#include "game_settings.h"
#include "sound_effects.h"
#include "sound_settings.h"

#include <array>
#include <cstdint>

namespace pebblon {

// A dialog without a Cancel: Esc and the dialog keys' IDCANCEL do nothing.
class TSettingsDialog : public TDialogBox {
 protected:
  using TDialogBox::TDialogBox;
  // Handles IDCANCEL (ignored), then hands the rest to Clicked.
  bool Command(int id, int code) final;
  virtual bool Clicked(int id, int code) = 0;
};

// The five key rows: a list of KeyCodeTable's names and a "Default" button each.
class TKeyboardDialog final : public TSettingsDialog {
 public:
  // Control ids: row r's list is ListId + r, its "Default" button DefaultId + r.
  static constexpr int ListId = 100;
  static constexpr int DefaultId = 110;
  static constexpr int LabelId = 120;
  static constexpr int OkId = IDOK;
  static constexpr int RowCount = 5;

  explicit TKeyboardDialog(TControlSettings& controls);

 private:
  void Build() override;
  void FormShow() override;
  bool Clicked(int id, int code) override;
  void Closing() override;

  TControlSettings& Controls;
  // Each list's selection, kept between showings (-1: none yet).
  std::array<int32_t, RowCount> Selected;
};

// Two groups of three items, "Player 1" and "Player 2".
class TJoystickDialog final : public TSettingsDialog {
 public:
  // Player p's (0 or 1) group box is GroupId + p, its item i ItemId + 3p + i.
  static constexpr int GroupId = 200;
  static constexpr int ItemId = 210;
  static constexpr int OkId = IDOK;

  explicit TJoystickDialog(TControlSettings& controls);

 private:
  void Build() override;
  void FormShow() override;
  bool Clicked(int id, int code) override;
  int32_t Selected(int player, int32_t current) const;

  TControlSettings& Controls;
};

// Five switches with a "Test" button each, the volume text and slider.
class TSoundDialog final : public TSettingsDialog {
 public:
  // Row r's check box is CheckId + r, its "Test" button TestId + r.
  static constexpr int CheckId = 300;
  static constexpr int TestId = 310;
  static constexpr int VolumeTextId = 320;
  static constexpr int SliderId = 321;
  static constexpr int OkId = IDOK;

  TSoundDialog(TSoundSettings& sound, TSoundEffects& effects);

 private:
  void Build() override;
  void FormShow() override;
  bool Clicked(int id, int code) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  // The slider step: the volume text, SoundVolume := position * 10, ApplyVolume.
  void TrackBar1Change(int32_t position);

  TSoundSettings& Sound;
  TSoundEffects& Effects;
  int32_t ShownPosition = -1;
};

}  // namespace pebblon
