// same_settings.h -- every one of the 46 stored values of two settings compared.
#pragma once

#include "settings_store.h"

#include <gtest/gtest.h>

namespace pebblon::test {

// Compares two settings field by field with non-fatal checks, so one run reports each field that
// differs instead of stopping at the first. The values add up as 3 for the window, 6 for sound, 7
// for controls and 30 for the ten high-score rows. A field added to TSettings needs its own line
// here, or a load that loses it would still pass.
inline void ExpectSameSettings(const TSettings& actual, const TSettings& expected) {
  EXPECT_EQ(actual.Window.SavedWidth, expected.Window.SavedWidth);
  EXPECT_EQ(actual.Window.SavedHeight, expected.Window.SavedHeight);
  EXPECT_EQ(actual.Window.FormMaximized, expected.Window.FormMaximized);
  const TSoundSwitches& a = actual.Sound.Switches;
  const TSoundSwitches& e = expected.Sound.Switches;
  EXPECT_EQ(a.PhaserSounds, e.PhaserSounds);
  EXPECT_EQ(a.CrashSounds, e.CrashSounds);
  EXPECT_EQ(a.ThrustSounds, e.ThrustSounds);
  EXPECT_EQ(a.HyperSpaceSounds, e.HyperSpaceSounds);
  EXPECT_EQ(a.BonusSounds, e.BonusSounds);
  EXPECT_EQ(actual.Sound.SoundVolume, expected.Sound.SoundVolume);
  EXPECT_EQ(actual.Controls.FireKey, expected.Controls.FireKey);
  EXPECT_EQ(actual.Controls.ThrustKey, expected.Controls.ThrustKey);
  EXPECT_EQ(actual.Controls.LeftKey, expected.Controls.LeftKey);
  EXPECT_EQ(actual.Controls.RightKey, expected.Controls.RightKey);
  EXPECT_EQ(actual.Controls.HyperSpaceKey, expected.Controls.HyperSpaceKey);
  EXPECT_EQ(actual.Controls.Joystick1, expected.Controls.Joystick1);
  EXPECT_EQ(actual.Controls.Joystick2, expected.Controls.Joystick2);
  // The whole table is compared at once, so this covers just what the == of its rows covers.
  EXPECT_EQ(actual.HighScores, expected.HighScores);
}

}  // namespace pebblon::test
