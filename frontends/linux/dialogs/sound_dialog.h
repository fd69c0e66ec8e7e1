// sound_dialog.h -- "Sound Effects": a switch and a "Test" button for each
// of the five effects, and the volume slider (module SEffects).
#pragma once

#include "settings_dialog.h"
#include "sound_effects.h"
#include "sound_settings.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace pebblon {

// Created once at start-up and kept; the main window shows it with exec().
// The switches change only through "Ok"; the volume changes while the slider
// moves. The "Test" buttons play their effect whatever the switches say.
class TSoundForm : public TSettingsDialog {
  Q_OBJECT

 public:
  TSoundForm(TSoundSettings& sound, TSoundEffects& effects, QWidget* parent = nullptr);

  // Check boxes from the switches, the slider at SoundVolume div 10 (so the
  // volume is rounded down to a multiple of 10 and applied), focus on "Ok".
  void FormShow() override;
  // The slider step: the volume text, SoundVolume := position * 10, ApplyVolume.
  void TrackBar1Change();
  // "Ok": the switches take the check boxes' states, then the dialog closes.
  void Button1Click();

 private:
  static constexpr size_t EffectCount = 5;

  TSoundSettings& Sound;
  TSoundEffects& Effects;
  // In row order: phaser, crash, thrust, hyperspace, bonus.
  std::array<QCheckBox*, EffectCount> Switches{};
  QLabel* Panel1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QPushButton* Button1 = nullptr;
};

}  // namespace pebblon
