// late_mixer_test.cpp -- TLateMixer: what the sound rules give it before the
// window is up reaches the real mixer made at Start, and nothing else does.
#include "late_mixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pebblon {
namespace {

// The real mixer: notes every call, with the clip's bytes as text.
class TNotedMixer final : public IMixer {
 public:
  explicit TNotedMixer(std::vector<std::string>& log) : Log(log) {}
  TWaveHandle OpenWave(const void* image, size_t size, int32_t seamSamples) override {
    const std::string bytes(static_cast<const char*>(image), size);
    Log.push_back("open " + bytes + " seam " + std::to_string(seamSamples));
    return bytes == "bad" ? NoWave : 100 + Opened++;
  }
  void FreeWave(TWaveHandle wave) override { Log.push_back("free " + std::to_string(wave)); }
  void Play(int32_t channel, TWaveHandle wave) override {
    Log.push_back("play " + std::to_string(channel) + " " + std::to_string(wave));
  }
  void SetActivated(bool active) override {
    Active = active;
    Log.push_back(active ? "activate" : "deactivate");
  }
  bool Activated() const override { return Active; }
  TOutputState State() const override { return TOutputState::Failed; }
  void SetVolume(uint16_t level) override {
    Level = level;
    Log.push_back("volume " + std::to_string(level));
  }
  uint16_t Volume() const override { return Level; }

 private:
  std::vector<std::string>& Log;
  int32_t Opened = 0;
  bool Active = false;
  uint16_t Level = 65535;
};

class TLateMixerTest : public ::testing::Test {
 protected:
  TLateMixer Mixer{[this]() -> std::unique_ptr<IMixer> {
    ++Made;
    return std::make_unique<TNotedMixer>(Log);
  }};
  std::vector<std::string> Log;
  int Made = 0;

  TWaveHandle Open(const char* text, int32_t seam = 0) {
    std::string bytes(text);  // gone once OpenWave returns, as the interface allows
    const TWaveHandle wave = Mixer.OpenWave(bytes.data(), bytes.size(), seam);
    bytes.assign(bytes.size(), '#');
    return wave;
  }
};

TEST_F(TLateMixerTest, BeforeStartItAnswersAsANewMixerStillOpening) {
  EXPECT_EQ(Mixer.State(), TOutputState::Opening);
  EXPECT_EQ(Mixer.Volume(), 65535);
  EXPECT_FALSE(Mixer.Activated());
  const TWaveHandle wave = Open("clip");
  EXPECT_NE(wave, NoWave);
  Mixer.SetVolume(1234);
  Mixer.SetActivated(true);
  Mixer.Play(0, wave);  // no output yet: dropped, never played late
  EXPECT_EQ(Mixer.Volume(), 1234);
  EXPECT_TRUE(Mixer.Activated());
  EXPECT_EQ(Made, 0);
  EXPECT_TRUE(Log.empty());
  EXPECT_FALSE(Mixer.Started());
}

TEST_F(TLateMixerTest, StartHandsOverVolumeActivationAndTheOpenClipsInOrder) {
  const TWaveHandle fire = Open("fire");
  const TWaveHandle gone = Open("gone", 7);
  const TWaveHandle thrust = Open("thrust", 441);
  Mixer.FreeWave(gone);
  Mixer.SetVolume(3000);
  Mixer.SetActivated(true);
  Mixer.Start();
  Mixer.Start();  // once
  EXPECT_EQ(Made, 1);
  EXPECT_EQ(Log, (std::vector<std::string>{"volume 3000", "activate", "open fire seam 0",
                                           "open thrust seam 441"}));
  // From now on every call is the real mixer's, on its own handles.
  Log.clear();
  Mixer.Play(2, thrust);
  Mixer.Play(1, fire);
  Mixer.Play(3, gone);  // freed: nothing
  Mixer.FreeWave(fire);
  Mixer.Play(1, fire);
  Mixer.SetActivated(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"play 2 101", "play 1 100", "free 100", "deactivate"}));
  EXPECT_EQ(Mixer.State(), TOutputState::Failed);
  EXPECT_FALSE(Mixer.Activated());
}

TEST_F(TLateMixerTest, AfterStartClipsOpenAtOnceAndABadOneIsNone) {
  Mixer.Start();
  EXPECT_EQ(Mixer.OpenWave("bad", 3, 0), NoWave);
  const TWaveHandle bang = Open("bang");
  Mixer.Play(4, bang);
  EXPECT_EQ(Log, (std::vector<std::string>{"volume 65535", "deactivate", "open bad seam 0",
                                           "open bang seam 0", "play 4 100"}));
}

}  // namespace
}  // namespace pebblon
