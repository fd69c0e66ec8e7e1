// settings_store_test.cpp -- LoadSettings and SaveSettings on a store in
// memory: defaults, the 46 values of a close, what bad stored values turn
// into, and what the player is told of a store in trouble.
#include "settings_store.h"

#include "memory_store.h"
#include "same_settings.h"
#include "settings_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pebblon::test {
namespace {

// Runs LoadSettings and SaveSettings against a TMemoryStore and checks either the loaded settings
// or the text values left in the store. This helper fixes the designed size at 758 by 529 and the
// largest at 1280 by 994, and the expected window values depend on those numbers. The
// StoredTextTest cases seed one value, load, save and compare the whole store. The
// StoreTroubleTest cases vary the store's status and flush result instead, and capture stderr
// separately around the load and the save.
void Load(TSettings& settings, IStore& store) {
  LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
}

TEST(LoadSaveSettingsTest, FirstStartGivesEveryDefault) {
  TSettings settings = Unusual();  // so that a field LoadSettings forgets shows
  TMemoryStore store;
  Load(settings, store);
  ExpectSameSettings(settings, Defaults());
}

TEST(LoadSaveSettingsTest, FirstCloseWritesTheFortySixValuesInOneFlush) {
  TSettings settings;
  TMemoryStore store;
  // The load has to come before the save: the expected FormWidth 758 and FormHeight 529 reach the
  // settings through its arguments.
  Load(settings, store);
  ASSERT_TRUE(SaveSettings(settings, store));
  EXPECT_EQ(store.Stored(), FirstCloseValues());
  // A save that flushed after each value would count 46 here.
  EXPECT_EQ(store.Flushes(), 1);
}

TEST(LoadSaveSettingsTest, EverySettingSurvivesARestart) {
  TMemoryStore closed;
  ASSERT_TRUE(SaveSettings(Unusual(), closed));
  // A fresh object, so the unusual values can arrive only through the reopened store.
  TSettings settings;
  TMemoryStore next = closed.Reopened();
  Load(settings, next);
  ExpectSameSettings(settings, Unusual());
}

// A name longer than a row keeps is never written whole.
TEST(LoadSaveSettingsTest, ASaveWritesANameCutToTwentyCharacters) {
  TSettings settings;
  // The first character takes two bytes, so this name is 25 characters in 26 bytes. The cut must
  // count characters: 1 + 19 makes 20 characters in 21 bytes, while a cut at 20 bytes would keep
  // only 18 of the x's.
  settings.HighScores[0].Name = "\xc3\xa9" + std::string(24, 'x');  // 25 characters
  TMemoryStore store;
  ASSERT_TRUE(SaveSettings(settings, store));
  EXPECT_EQ(store.Stored().at("Name1"), "\xc3\xa9" + std::string(19, 'x'));
}

// One stored value and the one value expected to differ from FirstCloseValues after a load and a
// save. Name can be spelled differently from the stored name: JoyStick1 goes in and Joystick1
// comes out.
struct StoredValue {
  // CaseName turns this into the test's name, with '_' for everything but letters and digits. Two
  // cases must still differ after that, because GoogleTest requires unique names within a suite.
  const char* Case;
  std::vector<std::pair<std::string, std::string>> Stored;  // what the store holds
  const char* Name;   // the value the next close writes
  const char* Saved;  // and its text then
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// StoredValue. It makes a failure show the case's name.
void PrintTo(const StoredValue& value, std::ostream* out) { *out << value.Case; }

class StoredTextTest : public ::testing::TestWithParam<StoredValue> {};

// Loads the stored text, closes, and checks what the close wrote: the value
// read (or its default), and still exactly the 46 names.
TEST_P(StoredTextTest, GivesItsValueOrDefaultAndASoundSave) {
  const StoredValue& param = GetParam();
  TMemoryStore store(param.Stored);
  TSettings settings;
  Load(settings, store);
  ASSERT_TRUE(SaveSettings(settings, store));
  // Starting from the full set of defaults makes the comparison strict: a bad value that disturbs
  // another setting, a leftover old spelling or an extra name fails the case too.
  std::map<std::string, std::string> expected = FirstCloseValues();
  expected[param.Name] = param.Saved;
  EXPECT_EQ(store.Stored(), expected);
}

// Text that is not a plain decimal within 32 bits gives the setting's own default, so "yes" saves
// as 1 for ThrustSounds but 0 for FormMaximized. Numbers that do parse follow each setting's rule.
// Keys keep their low 16 bits: 65601 - 65536 = 65, and -1 becomes 65535. The volume is held to 0
// to 100, so 150 saves as 100. A width or height of zero or less falls back to the designed size,
// while one beyond the screen is cut to the largest, so 1281 saves as 1280.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredTextTest,
    ::testing::Values(
        StoredValue{"boolean 2 is true", {{"PhaserSounds", "2"}}, "PhaserSounds", "1"},
        StoredValue{"boolean -1 is true", {{"FormMaximized", "-1"}}, "FormMaximized", "1"},
        StoredValue{"boolean 0 is false", {{"CrashSounds", "0"}}, "CrashSounds", "0"},
        StoredValue{"word for a switch", {{"ThrustSounds", "yes"}}, "ThrustSounds", "1"},
        StoredValue{"word for maximised", {{"FormMaximized", "yes"}}, "FormMaximized", "0"},
        StoredValue{"empty switch", {{"BonusSounds", ""}}, "BonusSounds", "1"},
        StoredValue{"word for the volume", {{"SoundVolume", "loud"}}, "SoundVolume", "70"},
        StoredValue{"volume 75 kept", {{"SoundVolume", "75"}}, "SoundVolume", "75"},
        StoredValue{"leading blank", {{"SoundVolume", " 50"}}, "SoundVolume", "70"},
        StoredValue{"trailing blank", {{"SoundVolume", "50 "}}, "SoundVolume", "70"},
        StoredValue{"plus sign", {{"SoundVolume", "+50"}}, "SoundVolume", "70"},
        StoredValue{"hex prefix", {{"FireKey", "0x41"}}, "FireKey", "17"},
        StoredValue{"Pascal hex", {{"FireKey", "$41"}}, "FireKey", "17"},
        StoredValue{"decimal point", {{"ThrustKey", "65.0"}}, "ThrustKey", "38"},
        StoredValue{"exponent", {{"Score1", "1e3"}}, "Score1", "0"},
        StoredValue{"beyond 32 bits", {{"Score1", "99999999999"}}, "Score1", "0"},
        StoredValue{"one above the range", {{"Round1", "2147483648"}}, "Round1", "0"},
        StoredValue{"top of the range", {{"Score1", "2147483647"}}, "Score1", "2147483647"},
        StoredValue{"bottom of the range", {{"Score2", "-2147483648"}}, "Score2", "-2147483648"},
        StoredValue{"minus alone", {{"Score3", "-"}}, "Score3", "0"},
        StoredValue{"other digits", {{"Score4", "\xd9\xa1\xd9\xa2"}}, "Score4", "0"},
        StoredValue{"leading zeros", {{"Round2", "007"}}, "Round2", "7"},
        StoredValue{"key beyond 16 bits", {{"FireKey", "65601"}}, "FireKey", "65"},
        StoredValue{"key beyond 16 bits keeps its low bits", {{"FireKey", "65553"}}, "FireKey",
                    "17"},
        StoredValue{"negative key", {{"LeftKey", "-1"}}, "LeftKey", "65535"},
        StoredValue{"key not in the table", {{"RightKey", "108"}}, "RightKey", "108"},
        StoredValue{"last key of the table", {{"HyperSpaceKey", "111"}}, "HyperSpaceKey", "111"},
        StoredValue{"volume above 100", {{"SoundVolume", "150"}}, "SoundVolume", "100"},
        StoredValue{"negative volume", {{"SoundVolume", "-5"}}, "SoundVolume", "0"},
        StoredValue{"volume 0 kept", {{"SoundVolume", "0"}}, "SoundVolume", "0"},
        StoredValue{"negative width", {{"FormWidth", "-5"}}, "FormWidth", "758"},
        StoredValue{"zero height", {{"FormHeight", "0"}}, "FormHeight", "529"},
        StoredValue{"stored width", {{"FormWidth", "900"}}, "FormWidth", "900"},
        StoredValue{"screen-wide width", {{"FormWidth", "1280"}}, "FormWidth", "1280"},
        StoredValue{"width beyond the screen", {{"FormWidth", "1281"}}, "FormWidth", "1280"},
        StoredValue{"width of 32767", {{"FormWidth", "32767"}}, "FormWidth", "1280"},
        StoredValue{"largest width", {{"FormWidth", "2147483647"}}, "FormWidth", "1280"},
        StoredValue{"height of 65536", {{"FormHeight", "65536"}}, "FormHeight", "994"},
        StoredValue{"JoyStick1 spelling", {{"JoyStick1", "2"}}, "Joystick1", "2"},
        StoredValue{"lower case", {{"joystick2", "1"}}, "Joystick2", "1"},
        StoredValue{"upper case", {{"JOYSTICK1", "2"}}, "Joystick1", "2"},
        StoredValue{"choice beyond 2", {{"Joystick1", "7"}}, "Joystick1", "7"},
        StoredValue{"25-character name", {{"Name1", "abcdefghijklmnopqrstuvwxy"}}, "Name1",
                    "abcdefghijklmnopqrst"},
        StoredValue{"25 two-byte characters",
                    {{"Name2", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                               "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                               "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                               "\xc3\xa9"}},
                    "Name2",
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9"}),
    [](const auto& info) { return CaseName(info.param.Case); });

// The two told texts are compared with the complete stderr output, so an empty one demands
// silence.
struct Trouble {
  const char* Case;
  TStoreStatus Opened;     // how the store opened
  bool FlushFails;         // whether its Flush fails
  bool Saved;              // what SaveSettings answers
  std::string ToldAtLoad;  // stderr during LoadSettings
  std::string ToldAtSave;  // and during SaveSettings
};

void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.Case; }

class StoreTroubleTest : public ::testing::TestWithParam<Trouble> {};

// The player hears of each trouble once, on stderr, and a store that could
// not be read gives every default and is not written over.
TEST_P(StoreTroubleTest, IsToldOnceAndTheSaveSaysWhetherItWrote) {
  const Trouble& param = GetParam();
  // FireKey 65 is not the default 17, so a load that used this value from an unreadable store
  // would fail the comparison with Defaults. It is also the single value that must remain when
  // nothing is saved.
  TMemoryStore store(TMemoryStore::TValues{{"FireKey", "65"}});
  if (param.Opened != TStoreStatus::Ok) store.SetStatus(param.Opened, "the store is damaged");
  if (param.FlushFails) store.FailFlushes("the store is full");
  // Starting from unusual values shows that an unreadable store resets the fields rather than
  // leaving them as they were.
  TSettings settings = Unusual();

  ::testing::internal::CaptureStderr();
  // GoogleTest allows one stderr capture at a time, so the text must be fetched before the next
  // capture starts.
  Load(settings, store);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), param.ToldAtLoad);
  if (param.Opened == TStoreStatus::ReadFailed) ExpectSameSettings(settings, Defaults());

  ::testing::internal::CaptureStderr();
  // The second capture holds only what the save prints, so a trouble already told during the load
  // and repeated here would fail.
  EXPECT_EQ(SaveSettings(settings, store), param.Saved);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), param.ToldAtSave);
  // A successful save replaces FireKey among the 46 values. A refused save or a failed flush
  // leaves the one seeded value.
  EXPECT_EQ(store.Stored().size(), param.Saved ? 46u : 1u);
}

// A store set aside or copied aside can still be saved to. An unreadable one makes the save answer
// false without a message, since the load has already given it. The last case has two separate
// troubles, so each step prints its own line.
INSTANTIATE_TEST_SUITE_P(
    Troubles, StoreTroubleTest,
    ::testing::Values(
        Trouble{"none", TStoreStatus::Ok, false, true, "", ""},
        Trouble{"set aside", TStoreStatus::SetAside, false, true,
                "pebblon: the store is damaged\n", ""},
        Trouble{"copied aside", TStoreStatus::CopiedAside, false, true,
                "pebblon: the store is damaged\n", ""},
        Trouble{"unreadable", TStoreStatus::ReadFailed, false, false,
                "pebblon: the store is damaged\n", ""},
        Trouble{"unwritable", TStoreStatus::Ok, true, false, "",
                "pebblon: the store is full\n"},
        Trouble{"set aside, then unwritable", TStoreStatus::SetAside, true, false,
                "pebblon: the store is damaged\n", "pebblon: the store is full\n"}),
    [](const auto& info) { return CaseName(info.param.Case); });

}  // namespace
}  // namespace pebblon::test
