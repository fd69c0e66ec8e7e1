// sound_dialog_rules_test.cpp -- the volume slider's position and text for a
// stored volume, and the rows' switches and effects.
#include "sound_dialog_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace pebblon {
namespace {

// Checks the arithmetic that turns a stored percentage into one of the slider positions 0 to 10,
// and a position back into a percentage and its text, then walks SoundRows to show that the rows
// share no switch and no effect.
TEST(SoundDialogRulesTest, TheSliderStandsAtTheVolumeRoundedDownAndHeldToItsRange) {
  // A plain division already truncates -5 / 10 to 0, so only -50, which divides to -5, shows the
  // lower bound at work.
  const std::pair<int32_t, int32_t> cases[] = {{70, 7},   {75, 7},  {79, 7},   {0, 0},   {9, 0},
                                               {100, 10}, {-5, 0},  {-50, 0},  {1000, 10}};
  for (const auto& [volume, position] : cases) EXPECT_EQ(VolumeSliderPosition(volume), position) << volume;
}

TEST(SoundDialogRulesTest, APositionSetsTenPercentAStepAndSaysSo) {
  EXPECT_EQ(SliderVolume(3), 30);
  EXPECT_EQ(VolumeText(3), "Volume: 30%");
  EXPECT_EQ(VolumeText(0), "Volume: 0%");
  EXPECT_EQ(VolumeText(10), "Volume: 100%");
}

TEST(SoundDialogRulesTest, EachRowHasItsOwnSwitchAndEffect) {
  TSoundSwitches switches;
  std::set<TSoundEffectId> effects;
  for (const TSoundRow& row : SoundRows) {
    // Each switch starts true and is cleared below, so a second row pointing at the same switch
    // would fail here.
    EXPECT_TRUE(switches.*row.Switch) << row.Caption;
    switches.*row.Switch = false;
    effects.insert(row.Effect);
  }
  EXPECT_FALSE(switches.PhaserSounds || switches.CrashSounds || switches.ThrustSounds ||
               switches.HyperSpaceSounds || switches.BonusSounds);
  EXPECT_EQ(effects.size(), 5u);
  EXPECT_EQ(SoundRows[3].Effect, seHyperspace);
  EXPECT_EQ(SoundRows[3].Switch, &TSoundSwitches::HyperSpaceSounds);
}

}  // namespace
}  // namespace pebblon
