// sound_effects_sdl_test.cpp -- the five effects on the SDL mixer, the
// volume setting, and the Sound Effects dialog, on SDL's disk driver.
#include "sound_dialog.h"
#include "host.h"
#include "registry.h"
#include "settings_store.h"
#include "sound_effects.h"
#include "wave_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

namespace pebblon::test {
namespace {

using namespace std::chrono_literals;

constexpr int64_t FramesPerMs = TDiskOutput::Rate / 1000;

// Effect id's clip: a level of its own (8 * (id + 1)) for 300 ms, so the
// output tells which clip played.
int32_t EffectLevel(int32_t id) { return 8 * (id + 1) * 256; }

std::vector<uint8_t> EffectClip(int32_t id) {
  const std::vector<uint8_t> samples(3308, static_cast<uint8_t>(128 + 8 * (id + 1)));
  return WaveImage(samples, 11025);
}

// The levels that lasted at least 50 ms in samples, loudest first is not
// needed: in time order, silence left out.
std::vector<int32_t> HeardLevels(const std::vector<int16_t>& samples) {
  std::vector<int32_t> levels;
  for (const TRun& run : LevelRuns(samples, 300))
    if (run.Frames >= 50 * FramesPerMs && std::abs(run.Level) > 300) levels.push_back(run.Level);
  return levels;
}

class SoundEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Effects.CreateMixer();
    ASSERT_NE(Mixer, nullptr);
    ASSERT_EQ(Mixer->WaitWhileOpening(10s), TOutputState::Open);
    ASSERT_TRUE(Output.WaitForFrames(50 * FramesPerMs));
    Effects.ApplyVolume(100);
  }

  // What plays when each call runs, one after the other.
  std::vector<int32_t> HeardAfter(const std::function<void()>& action) {
    const int64_t from = Output.FramesWritten();
    action();
    EXPECT_TRUE(Output.WaitForFrames(Output.FramesWritten() + 600 * FramesPerMs));
    const std::vector<int16_t> all = Output.Left();
    return HeardLevels(std::vector<int16_t>(all.begin() + std::min<int64_t>(from, all.size()), all.end()));
  }

  TDiskOutput Output;  // before the mixer opens
  TWaveMix* Mixer = nullptr;
  TSoundEffects Effects{KeepingWaveMixFactory(true, &Mixer)};
};

TEST_F(SoundEffectsTest, EachEffectPlaysItsOwnClipOnceActivated) {
  Effects.LoadSounds(ClipBytes(EffectClip));
  // Created deactivated: nothing until the application is first active.
  EXPECT_TRUE(HeardAfter([&] { Effects.SoundEffect(seCrash); }).empty());
  Effects.SetActivated(true);
  for (int32_t id = 0; id < 5; ++id) {
    const std::vector<int32_t> heard = HeardAfter([&] { Effects.SoundEffect(static_cast<uint32_t>(id)); });
    ASSERT_EQ(heard.size(), 1u) << id;
    EXPECT_NEAR(heard[0], EffectLevel(id), 400) << id;
  }
  for (uint32_t id : {5u, 31u, 0xffffffffu})
    EXPECT_TRUE(HeardAfter([&] { Effects.SoundEffect(id); }).empty()) << id;
  Effects.SetActivated(false);
  EXPECT_TRUE(HeardAfter([&] { Effects.SoundEffect(sePhaser); }).empty());
}

TEST_F(SoundEffectsTest, ClipThatDoesNotOpenLeavesOnlyItsEffectSilent) {
  Effects.LoadSounds(ClipBytes([](int32_t id) {
    if (id != sePhaser) return EffectClip(id);
    const std::string junk = "RIFF junk";
    return std::vector<uint8_t>(junk.begin(), junk.end());
  }));
  Effects.SetActivated(true);
  EXPECT_TRUE(HeardAfter([&] { Effects.SoundEffect(sePhaser); }).empty());
  const std::vector<int32_t> heard = HeardAfter([&] { Effects.SoundEffect(seThrust); });
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], EffectLevel(seThrust), 400);
}

TEST_F(SoundEffectsTest, CloseRestoresTheVolumeFoundAtSetUp) {
  const uint32_t saved = Effects.SavedWaveVolume();
  EXPECT_EQ(saved >> 16, saved & 0xffff);  // the same level left and right
  Effects.ApplyVolume(30);
  EXPECT_NEAR(Mixer->Volume(), 19660, 300);
  Effects.RestoreVolume();
  EXPECT_EQ(Mixer->Volume(), saved & 0xffff);
}

// The volume read at start-up reaches the output, an edited store's 500 or
// -3 clamped to full and to silence.
TEST_F(SoundEffectsTest, TheStoredVolumeSetsTheOutputVolumeClamped) {
  for (const auto& [stored, level] : {std::pair{"500", 65535}, {"-3", 0}, {"30", 19660}}) {
    // A folder of its own for each case: QSettings keeps what it read of a
    // file whose time and size have not changed ("-3" and "30" are alike).
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    ASSERT_TRUE(QDir().mkpath(home.filePath("Quillfen")));
    QFile file(home.filePath("Quillfen/Pebblon.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[General]\nSoundVolume=") + stored + "\n");
    file.close();
    TSettings settings;
    TStore store;
    LoadSettings(settings, store, 758, 529);
    Effects.ApplyVolume(settings.Sound.SoundVolume);  // as the window does next
    EXPECT_NEAR(Mixer->Volume(), level, 300) << stored;
  }
}

TEST(NoOutputTest, EveryOperationLeavesTheSoundSystemAlone) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TWaveMix* mixer = nullptr;
  TSoundEffects effects(KeepingWaveMixFactory(SoundOutputAvailable(), &mixer));
  effects.CreateMixer();
  if (mixer != nullptr) mixer->WaitWhileOpening(10s);
  EXPECT_FALSE(effects.SoundAvailable());
  effects.LoadSounds(ClipBytes(EffectClip));
  effects.SetActivated(true);
  effects.SoundEffect(seCrash);
  effects.ApplyVolume(30);
  effects.RestoreVolume();
  EXPECT_FALSE(effects.Activated());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// ---- The Sound Effects dialog ----

class SoundDialogTest : public SoundEffectsTest {
 protected:
  template <typename T>
  T& Child(const char* name) {
    T* child = Form.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) ADD_FAILURE() << name;
    return *child;
  }
  QSlider& TrackBar1() { return Child<QSlider>("TrackBar1"); }
  QString VolumeText() { return Child<QLabel>("Panel1").text(); }

  TSoundSettings Sound;
  TSoundForm Form{Sound, Effects};
};

TEST_F(SoundDialogTest, HasItsCaptionFrameFontAndPlaces) {
  EXPECT_EQ(Form.windowTitle(), "Sound Effects");
  EXPECT_EQ(Form.size(), QSize(238, 315));
  EXPECT_EQ(Form.font().family(), "MS Sans Serif");
  EXPECT_EQ(Form.font().pixelSize(), 13);
  struct TPlace {
    const char* Name;
    QString Caption;
    QRect Geometry;
  };
  const TPlace places[] = {
      {"PhaserSounds", "Phaser sounds", {16, 24, 121, 17}},
      {"Button2", "Test", {176, 16, 51, 25}},
      {"CrashSounds", "Crash sounds", {16, 56, 105, 17}},
      {"Button3", "Test", {176, 48, 51, 25}},
      {"ThrustSounds", "Thrust sounds", {16, 88, 113, 17}},
      {"Button4", "Test", {176, 80, 51, 25}},
      {"HyperSounds", "Hyperspace sounds", {16, 120, 153, 17}},
      {"Button5", "Test", {176, 112, 51, 25}},
      {"BonusSounds", "Bonus sounds", {16, 152, 121, 17}},
      {"Button6", "Test", {176, 144, 51, 25}},
      {"Button1", "Ok", {71, 272, 97, 25}},
  };
  for (const TPlace& place : places) {
    auto& button = Child<QAbstractButton>(place.Name);
    EXPECT_EQ(button.text(), place.Caption) << place.Name;
    EXPECT_EQ(button.geometry(), place.Geometry) << place.Name;
  }
  EXPECT_EQ(Child<QLabel>("Panel1").geometry(), QRect(26, 192, 185, 17));
  EXPECT_EQ(VolumeText(), "Volume: 70%");
  EXPECT_EQ(TrackBar1().geometry(), QRect(18, 216, 201, 25));
  EXPECT_EQ(TrackBar1().minimum(), 0);
  EXPECT_EQ(TrackBar1().maximum(), 10);
  EXPECT_EQ(TrackBar1().singleStep(), 1);
  EXPECT_EQ(TrackBar1().tickInterval(), 1);
  EXPECT_EQ(TrackBar1().tickPosition(), QSlider::TicksBelow);
  // No Cancel: "Ok" and the five "Test" buttons are all there is.
  EXPECT_EQ(Form.findChildren<QPushButton*>().size(), 6);
}

TEST_F(SoundDialogTest, ShowingRoundsTheVolumeDownAndApplies) {
  struct TCase {
    int32_t Stored;
    int32_t Position;
    int32_t Volume;
  };
  // 75 from an edited store shows as 7 and becomes 70; out-of-range values
  // land at the ends.
  for (const TCase& c : {TCase{75, 7, 70}, TCase{70, 7, 70}, TCase{9, 0, 0}, TCase{500, 10, 100},
                         TCase{-3, 0, 0}}) {
    Sound.SoundVolume = c.Stored;
    Form.FormShow();
    EXPECT_EQ(TrackBar1().value(), c.Position) << c.Stored;
    EXPECT_EQ(VolumeText(), QStringLiteral("Volume: %1%").arg(c.Volume)) << c.Stored;
    EXPECT_EQ(Sound.SoundVolume, c.Volume) << c.Stored;
    EXPECT_EQ(Effects.AppliedVolume(), c.Volume) << c.Stored;
  }
  EXPECT_EQ(Form.focusWidget(), &Child<QPushButton>("Button1"));
}

TEST_F(SoundDialogTest, SliderSetsTheVolumeWhileItMoves) {
  Form.FormShow();
  TrackBar1().setValue(3);  // what a drag or a key step does, before "Ok"
  EXPECT_EQ(Sound.SoundVolume, 30);
  EXPECT_EQ(VolumeText(), "Volume: 30%");
  EXPECT_NEAR(Mixer->Volume() / 65535.0, 19660 / 65535.0, 0.005);
}

TEST_F(SoundDialogTest, OkStoresTheCheckBoxesAndOnlyOk) {
  const char* const names[] = {"PhaserSounds", "CrashSounds", "ThrustSounds", "HyperSounds",
                               "BonusSounds"};
  auto switches = [this] {
    const TSoundSwitches& s = Sound.Switches;
    return std::vector<bool>{s.PhaserSounds, s.CrashSounds, s.ThrustSounds, s.HyperSpaceSounds,
                             s.BonusSounds};
  };
  for (int cleared = 0; cleared < 5; ++cleared) {
    Sound.Switches = TSoundSwitches{};
    Form.FormShow();
    Child<QCheckBox>(names[cleared]).setChecked(false);
    EXPECT_EQ(switches(), std::vector<bool>(5, true)) << "changed before Ok";
    Child<QPushButton>("Button1").click();
    std::vector<bool> want(5, true);
    want[static_cast<size_t>(cleared)] = false;
    EXPECT_EQ(switches(), want) << names[cleared];
  }
  // Showing again shows the stored switches.
  Sound.Switches.BonusSounds = false;
  Form.FormShow();
  EXPECT_FALSE(Child<QCheckBox>("BonusSounds").isChecked());
  EXPECT_TRUE(Child<QCheckBox>("PhaserSounds").isChecked());
}

TEST_F(SoundDialogTest, TestButtonsPlayTheirEffectWhateverTheSwitches) {
  Effects.LoadSounds(ClipBytes(EffectClip));
  Effects.SetActivated(true);
  Sound.Switches = {false, false, false, false, false};
  Sound.SoundVolume = 100;  // showing applies the volume
  Form.FormShow();
  const std::pair<const char*, int32_t> buttons[] = {
      {"Button2", sePhaser}, {"Button3", seCrash}, {"Button4", seThrust},
      {"Button5", seHyperspace}, {"Button6", seBonus}};
  for (const auto& [name, id] : buttons) {
    const std::vector<int32_t> heard = HeardAfter([&] { Child<QPushButton>(name).click(); });
    ASSERT_EQ(heard.size(), 1u) << name;
    EXPECT_NEAR(heard[0], EffectLevel(id), 400) << name;
  }
}

TEST(NoOutputDialogTest, TestButtonsDoNothingAndTheSliderStillSetsTheVolume) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TSoundEffects effects(WaveMixFactory(SoundOutputAvailable()));
  TSoundSettings sound;
  TSoundForm form(sound, effects);
  form.FormShow();
  for (auto* button : form.findChildren<QPushButton*>())
    if (button->text() == "Test") button->click();
  form.findChild<QSlider*>("TrackBar1")->setValue(4);
  EXPECT_EQ(sound.SoundVolume, 40);
  CloseProbedOutput();
  // The attempt to open, on its own thread, leaves SDL's audio as it was.
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (SDL_WasInit(SDL_INIT_AUDIO) != 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace pebblon::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
