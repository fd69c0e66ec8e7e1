// sound_effects_test.cpp -- the sound rules over a mixer that records what
// it is asked: which clip on which channel, the thrust's seam, the volume,
// activation, the close and the tear-down.
#include "host.h"
#include "sound_effects.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace pebblon {
namespace {

// One call the sound rules made of the mixer.
struct TCall {
  std::string Name;
  int32_t A = 0;
  int32_t B = 0;
  bool operator==(const TCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TCall& call) {
  return out << call.Name << "(" << call.A << ", " << call.B << ")";
}

// Every call goes to Calls, the mixer's destruction too. A clip's handle is
// 100 + its first byte; a clip whose first byte is 0 does not open.
class TRecordingMixer : public IMixer {
 public:
  TRecordingMixer(std::vector<TCall>& calls, TOutputState& state)
      : Calls(calls), StateNow(state) {}
  ~TRecordingMixer() override { Calls.push_back({"Destroyed"}); }

  TWaveHandle OpenWave(const void* image, size_t size, int32_t seamSamples) override {
    const auto* bytes = static_cast<const uint8_t*>(image);
    const TWaveHandle wave = size == 0 || bytes[0] == 0 ? NoWave : 100 + bytes[0];
    Calls.push_back({"OpenWave", static_cast<int32_t>(size), seamSamples});
    return wave;
  }
  void FreeWave(TWaveHandle wave) override { Calls.push_back({"FreeWave", wave}); }
  void Play(int32_t channel, TWaveHandle wave) override { Calls.push_back({"Play", channel, wave}); }
  void SetActivated(bool active) override {
    IsActive = active;
    Calls.push_back({"SetActivated", active});
  }
  bool Activated() const override { return IsActive; }
  TOutputState State() const override { return StateNow; }
  void SetVolume(uint16_t level) override {
    Level = level;
    Calls.push_back({"SetVolume", level});
  }
  uint16_t Volume() const override { return Level; }

 private:
  std::vector<TCall>& Calls;
  TOutputState& StateNow;
  bool IsActive = false;
  uint16_t Level = 51234;  // not full: the level found is read, not assumed
};

// Clip id: its first byte is 1 + id, its size 10 + id.
std::vector<uint8_t> Clip(int32_t id) {
  std::vector<uint8_t> image(static_cast<size_t>(10 + id), 0x55);
  image[0] = static_cast<uint8_t>(1 + id);
  return image;
}

class SoundRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t id = 0; id < 5; ++id) Clips.push_back(Clip(id));
  }

  // The effects with the mixer made and the five clips opened; the calls
  // so far forgotten.
  void Ready() {
    Effects.CreateMixer();
    Effects.LoadSounds(ClipBytes());
    Calls.clear();
  }

  std::function<std::span<const uint8_t>(int32_t)> ClipBytes() {
    return [this](int32_t id) { return std::span<const uint8_t>(Clips[static_cast<size_t>(id)]); };
  }

  std::vector<TCall> Calls;
  TOutputState State = TOutputState::Open;
  int32_t MixersMade = 0;
  std::vector<std::vector<uint8_t>> Clips;
  TSoundEffects Effects{[this]() -> std::unique_ptr<IMixer> {
    ++MixersMade;
    return std::make_unique<TRecordingMixer>(Calls, State);
  }};
};

TEST_F(SoundRulesTest, ClipsOpenInIdOrderWithTheSeamForTheThrustOnly) {
  Effects.CreateMixer();
  Calls.clear();
  Effects.LoadSounds(ClipBytes());
  EXPECT_EQ(Calls, (std::vector<TCall>{{"OpenWave", 10, 0},
                                       {"OpenWave", 11, 0},
                                       {"OpenWave", 12, 0},
                                       {"OpenWave", 13, 441},
                                       {"OpenWave", 14, 0}}));
}

TEST_F(SoundRulesTest, EachEffectPlaysItsOwnClipOnTheChannelOfItsId) {
  Ready();
  for (const uint32_t id : {seBonus, seCrash, seThrust, sePhaser, seHyperspace, seCrash})
    Effects.SoundEffect(id);
  EXPECT_EQ(Calls, (std::vector<TCall>{{"Play", 4, 105},
                                       {"Play", 0, 101},
                                       {"Play", 3, 104},
                                       {"Play", 2, 103},
                                       {"Play", 1, 102},
                                       {"Play", 0, 101}}));
}

TEST_F(SoundRulesTest, IdsAboveFourPlayNothing) {
  Ready();
  for (const uint32_t id : {5u, 31u, 0x80000000u, 0xffffffffu}) Effects.SoundEffect(id);
  EXPECT_TRUE(Calls.empty()) << Calls.front();
}

// A clip that does not open leaves the others opened; its effect asks the
// mixer for no wave, which plays nothing.
TEST_F(SoundRulesTest, AClipThatDoesNotOpenLeavesTheOthers) {
  Clips[sePhaser][0] = 0;
  Ready();
  Effects.SoundEffect(sePhaser);
  Effects.SoundEffect(seThrust);
  EXPECT_EQ(Calls, (std::vector<TCall>{{"Play", 2, NoWave}, {"Play", 3, 104}}));
}

TEST_F(SoundRulesTest, TheVolumeIsThePercentOfFullClamped) {
  Ready();
  EXPECT_EQ(Effects.AppliedVolume(), -1);
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},        {10, 6553},      {30, 19660},   {50, 32767},   {70, 45874},   {90, 58981},
      {100, 65535},  {500, 65535},    {-3, 0},       {INT32_MIN, 0}, {INT32_MAX, 65535}};
  for (const auto& [volume, level] : cases) {
    Calls.clear();
    Effects.ApplyVolume(volume);
    EXPECT_EQ(Calls, (std::vector<TCall>{{"SetVolume", level}})) << volume;
    EXPECT_EQ(VolumeLevel(volume), level) << volume;
    EXPECT_EQ(Effects.AppliedVolume(), volume);
  }
}

// The close puts back the level found when the mixer was made, after
// silencing the effects for good: nothing plays or wakes up afterwards.
TEST_F(SoundRulesTest, TheCloseSilencesEverythingThenPutsTheVolumeBack) {
  Ready();
  EXPECT_EQ(Effects.SavedWaveVolume(), 51234u | (51234u << 16));
  Effects.SetActivated(true);
  Effects.ApplyVolume(30);
  Calls.clear();
  Effects.RestoreVolume();
  EXPECT_EQ(Calls, (std::vector<TCall>{{"SetActivated", false}, {"SetVolume", 51234}}));
  Calls.clear();
  Effects.SetActivated(true);
  for (uint32_t id = 0; id < 5; ++id) Effects.SoundEffect(id);
  EXPECT_TRUE(Calls.empty()) << Calls.front();
}

TEST_F(SoundRulesTest, TearDownFreesThreeTwoOneZeroFourThenTheMixerOnce) {
  Ready();
  Effects.TearDown();
  EXPECT_EQ(Calls, (std::vector<TCall>{{"FreeWave", 104},
                                       {"FreeWave", 103},
                                       {"FreeWave", 102},
                                       {"FreeWave", 101},
                                       {"FreeWave", 105},
                                       {"Destroyed"}}));
  Calls.clear();
  Effects.TearDown();
  Effects.SoundEffect(seCrash);
  EXPECT_TRUE(Calls.empty()) << Calls.front();
}

TEST_F(SoundRulesTest, TheDestructorTearsDownToo) {
  std::vector<TCall> calls;
  TOutputState state = TOutputState::Open;
  {
    TSoundEffects effects([&]() -> std::unique_ptr<IMixer> {
      return std::make_unique<TRecordingMixer>(calls, state);
    });
    effects.CreateMixer();
    effects.LoadSounds(ClipBytes());
    calls.clear();
  }
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls.front(), (TCall{"FreeWave", 104}));
  EXPECT_EQ(calls.back(), (TCall{"Destroyed"}));
}

// Focus: the mixer follows the application's activation; it is made
// deactivated, and a failed output counts as none.
TEST_F(SoundRulesTest, ActivationFollowsTheApplicationOnAWorkingOutput) {
  Effects.CreateMixer();
  EXPECT_FALSE(Effects.Activated());
  Effects.SetActivated(true);
  EXPECT_TRUE(Effects.Activated());
  State = TOutputState::Failed;
  EXPECT_FALSE(Effects.Activated());
  State = TOutputState::Lost;
  EXPECT_TRUE(Effects.Activated());
  Effects.SetActivated(false);
  EXPECT_FALSE(Effects.Activated());
  EXPECT_EQ(Calls, (std::vector<TCall>{{"SetActivated", true}, {"SetActivated", false}}));
}

TEST_F(SoundRulesTest, SoundIsAvailableWhileTheOutputIsOpenOrStillOpening) {
  EXPECT_FALSE(Effects.SoundAvailable());  // no mixer yet
  Effects.CreateMixer();
  const std::pair<TOutputState, bool> cases[] = {
      {TOutputState::Opening, true}, {TOutputState::NotAnswering, false},
      {TOutputState::Open, true},    {TOutputState::Lost, false},
      {TOutputState::Failed, false}};
  for (const auto& [state, available] : cases) {
    State = state;
    EXPECT_EQ(Effects.SoundAvailable(), available) << static_cast<int>(state);
  }
}

TEST_F(SoundRulesTest, TheMixerIsMadeOnce) {
  Effects.CreateMixer();
  Effects.CreateMixer();
  EXPECT_EQ(MixersMade, 1);
}

// Without an output nothing of the mixer exists, and every call leaves the
// sound system alone; the volume setting is still taken.
TEST(NoMixerTest, EveryOperationLeavesTheSoundSystemAlone) {
  for (const bool emptyFactory : {true, false}) {
    int32_t asked = 0;
    TSoundEffects effects(emptyFactory ? TMixerFactory{} : TMixerFactory([&asked] {
      ++asked;
      return std::unique_ptr<IMixer>();  // a factory that could make none
    }));
    effects.CreateMixer();
    effects.LoadSounds([](int32_t) -> std::span<const uint8_t> {
      ADD_FAILURE() << "a clip was asked for";
      return {};
    });
    effects.SetActivated(true);
    effects.SoundEffect(seCrash);
    effects.ApplyVolume(30);
    effects.RestoreVolume();
    effects.TearDown();
    EXPECT_EQ(effects.AppliedVolume(), 30);
    EXPECT_FALSE(effects.Activated());
    EXPECT_FALSE(effects.SoundAvailable());
    EXPECT_EQ(effects.SavedWaveVolume(), 0u);
    EXPECT_EQ(asked, emptyFactory ? 0 : 1);
  }
}

}  // namespace
}  // namespace pebblon
