// sound_dialog.cpp -- the Sound Effects dialog's layout and rules.
#include "sound_dialog.h"

#include "host.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace pebblon {

namespace {

struct TRowLayout {
  const char* CheckName;
  const char* Caption;
  int32_t CheckWidth;
  const char* ButtonName;
  TSoundEffectId Effect;
};

// Rows from the top; each row's check box sits 8 pixels below its button's top.
constexpr std::array<TRowLayout, 5> Rows = {{
    {"PhaserSounds", "Phaser sounds", 121, "Button2", sePhaser},
    {"CrashSounds", "Crash sounds", 105, "Button3", seCrash},
    {"ThrustSounds", "Thrust sounds", 113, "Button4", seThrust},
    {"HyperSounds", "Hyperspace sounds", 153, "Button5", seHyperspace},
    {"BonusSounds", "Bonus sounds", 121, "Button6", seBonus},
}};

constexpr int32_t FirstButtonY = 16;
constexpr int32_t RowStep = 32;

}  // namespace

TSoundForm::TSoundForm(TSoundSettings& sound, TSoundEffects& effects, QWidget* parent)
    : TSettingsDialog(QStringLiteral("Sound Effects"), 238, 315, parent),
      Sound(sound),
      Effects(effects) {
  for (size_t row = 0; row < Rows.size(); ++row) {
    const TRowLayout& layout = Rows[row];
    const int32_t buttonY = FirstButtonY + static_cast<int32_t>(row) * RowStep;

    auto* check = new QCheckBox(QString::fromLatin1(layout.Caption), this);
    check->setObjectName(QString::fromLatin1(layout.CheckName));
    check->setGeometry(16, buttonY + 8, layout.CheckWidth, 17);
    Switches[row] = check;

    auto* test = new QPushButton(QStringLiteral("Test"), this);
    test->setObjectName(QString::fromLatin1(layout.ButtonName));
    test->setGeometry(176, buttonY, 51, 25);
    // Enter belongs to "Ok": a "Test" button answers a click or Space only,
    // so Enter on a switch or the slider never plays an effect instead.
    test->setAutoDefault(false);
    const TSoundEffectId effect = layout.Effect;
    connect(test, &QPushButton::clicked, this, [this, effect] { Effects.SoundEffect(effect); });
  }

  Panel1 = new QLabel(QStringLiteral("Volume: 70%"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setGeometry(26, 192, 185, 17);

  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setRange(0, 10);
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
  const TSoundSwitches& on = Sound.Switches;
  const std::array<bool, EffectCount> states = {on.PhaserSounds, on.CrashSounds, on.ThrustSounds,
                                                on.HyperSpaceSounds, on.BonusSounds};
  for (size_t row = 0; row < EffectCount; ++row) Switches[row]->setChecked(states[row]);
  {
    // The step runs exactly once below, whether or not the position changes.
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(Sound.SoundVolume / 10);  // the slider keeps it within 0..10
  }
  TrackBar1Change();
  Button1->setFocus();
}

void TSoundForm::TrackBar1Change() {
  const int32_t volume = TrackBar1->value() * 10;
  Panel1->setText(QStringLiteral("Volume: %1%").arg(volume));
  Sound.SoundVolume = volume;
  Effects.ApplyVolume(Sound.SoundVolume);
}

void TSoundForm::Button1Click() {
  TSoundSwitches& on = Sound.Switches;
  on.PhaserSounds = Switches[0]->isChecked();
  on.CrashSounds = Switches[1]->isChecked();
  on.ThrustSounds = Switches[2]->isChecked();
  on.HyperSpaceSounds = Switches[3]->isChecked();
  on.BonusSounds = Switches[4]->isChecked();
  accept();
}

}  // namespace pebblon
