// sound_dialog.cpp -- the Sound Effects dialog's layout and rules.
#include "sound_dialog.h"

#include "sound_dialog_rules.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace pebblon {

namespace {

// The Qt names of each row's check box and "Test" button, in SoundRows'
// order; each row's check box sits 8 pixels below its button's top.
struct TRowNames {
  const char* CheckName;
  const char* ButtonName;
};

constexpr std::array<TRowNames, 5> Rows = {{
    {"PhaserSounds", "Button2"},
    {"CrashSounds", "Button3"},
    {"ThrustSounds", "Button4"},
    {"HyperSounds", "Button5"},
    {"BonusSounds", "Button6"},
}};
static_assert(Rows.size() == SoundRows.size());

constexpr int32_t FirstButtonY = 16;
constexpr int32_t RowStep = 32;

}  // namespace

TSoundForm::TSoundForm(TSoundSettings& sound, TSoundEffects& effects, QWidget* parent)
    : TSettingsDialog(QStringLiteral("Sound Effects"), 238, 315, parent),
      Sound(sound),
      Effects(effects) {
  for (size_t row = 0; row < Rows.size(); ++row) {
    const TRowNames& layout = Rows[row];
    const TSoundRow& rules = SoundRows[row];
    const int32_t buttonY = FirstButtonY + static_cast<int32_t>(row) * RowStep;

    auto* check = new QCheckBox(QString::fromLatin1(rules.Caption), this);
    check->setObjectName(QString::fromLatin1(layout.CheckName));
    check->setGeometry(16, buttonY + 8, rules.CheckWidth, 17);
    Switches[row] = check;

    auto* test = new QPushButton(QStringLiteral("Test"), this);
    test->setObjectName(QString::fromLatin1(layout.ButtonName));
    test->setGeometry(176, buttonY, 51, 25);
    // Enter belongs to "Ok": a "Test" button answers a click or Space only,
    // so Enter on a switch or the slider never plays an effect instead.
    test->setAutoDefault(false);
    const TSoundEffectId effect = rules.Effect;
    connect(test, &QPushButton::clicked, this, [this, effect] { Effects.SoundEffect(effect); });
  }

  Panel1 = new QLabel(QStringLiteral("Volume: 70%"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setGeometry(26, 192, 185, 17);

  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setRange(0, VolumeSliderMax);
  TrackBar1->setSingleStep(1);
  TrackBar1->setPageStep(2);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  TrackBar1->setGeometry(18, 216, 201, 25);
  // valueChanged also fires while the handle is dragged: the volume follows the hand.
  connect(TrackBar1, &QSlider::valueChanged, this, &TSoundForm::TrackBar1Change);

  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(71, 272, 97, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TSoundForm::Button1Click);
}

void TSoundForm::FormShow() {
  for (size_t row = 0; row < EffectCount; ++row)
    Switches[row]->setChecked(Sound.Switches.*SoundRows[row].Switch);
  {
    // The step runs exactly once below, whether or not the position changes.
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(VolumeSliderPosition(Sound.SoundVolume));
  }
  TrackBar1Change();
  Button1->setFocus();
}

void TSoundForm::TrackBar1Change() {
  const int32_t position = TrackBar1->value();
  Panel1->setText(QString::fromStdString(VolumeText(position)));
  Sound.SoundVolume = SliderVolume(position);
  Effects.ApplyVolume(Sound.SoundVolume);
}

void TSoundForm::Button1Click() {
  for (size_t row = 0; row < EffectCount; ++row)
    Sound.Switches.*SoundRows[row].Switch = Switches[row]->isChecked();
  accept();
}

}  // namespace pebblon
