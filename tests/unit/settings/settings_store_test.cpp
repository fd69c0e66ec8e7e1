// settings_store_test.cpp -- LoadSettings and SaveSettings: defaults, the 46
// values of a close, and what bad stored values turn into.
#include "settings_store.h"

#include "registry.h"
#include "same_settings.h"
#include "store_fixture.h"

#include <QFileInfo>
#include <QSettings>

#include <cctype>

#include <sys/stat.h>

namespace pebblon::test {
namespace {


// What the first close of a fresh install writes, name by name.
std::map<std::string, std::string> FirstCloseValues() {
  // Sixteen names occur once here; three more for each of the ten high-score rows bring the map to
  // 46. StoredValueTest and BadFileTest compare against the same map, so a newly stored setting
  // needs its default text here.
  std::map<std::string, std::string> values = {
      {"FormWidth", "758"},     {"FormHeight", "529"},       {"FormMaximized", "0"},
      {"PhaserSounds", "1"},    {"CrashSounds", "1"},        {"ThrustSounds", "1"},
      {"HyperSpaceSounds", "1"}, {"BonusSounds", "1"},       {"SoundVolume", "70"},
      {"Joystick1", "0"},       {"Joystick2", "0"},          {"FireKey", "17"},
      {"ThrustKey", "38"},      {"LeftKey", "37"},           {"RightKey", "39"},
      {"HyperSpaceKey", "32"},
  };
  // The stored names count rows from 1, unlike the zero-based HighScores array. A row without a
  // player still has its Name key in the file, with empty text.
  for (int row = 1; row <= 10; ++row) {
    values["Score" + std::to_string(row)] = "0";
    values["Round" + std::to_string(row)] = "0";
    values["Name" + std::to_string(row)] = "";
  }
  return values;
}

// Settings in which every field differs from its default.
TSettings Unusual() {
  TSettings settings;
  // Both sizes lie under the 1280 by 994 that the oversized cases further down are cut to, so a
  // load returns them unchanged.
  settings.Window = {1024, 700, true};
  settings.Sound.Switches = {false, false, false, false, false};
  settings.Sound.SoundVolume = 30;
  // None of these seven numbers occurs among the control defaults 17, 38, 37, 39, 32 and 0, so a
  // control that was never read cannot match by accident.
  settings.Controls = {101, 65, 90, 88, 9, 2, 1};
  for (int32_t row = 0; row < HighScoreRows; ++row) {
    // Each row gets its own score, round and name (row 0: 5000, 20, "Player 0"; row 9: 4991, 11,
    // "Player 9"), so swapped rows show. The names stay under the twenty characters a stored name
    // is cut to.
    settings.HighScores[static_cast<size_t>(row)] = {5000 - row, 20 - row,
                                                     "Player " + std::to_string(row)};
  }
  return settings;
}

TSettings Defaults() {
  TSettings settings;
  // Only the window is filled in by hand, because its default size is an argument of LoadSettings.
  // The other defaults are whatever a fresh TSettings holds.
  settings.Window = {DesignedWidth, DesignedHeight, false};
  return settings;
}

using SettingsStoreTest = StoreFixture;

TEST_F(SettingsStoreTest, FirstStartGivesEveryDefault) {
  TSettings settings = Unusual();  // so that a field LoadSettings forgets shows
  TStore store;
  // The first pair of sizes is what a missing or non-positive stored size turns into, the second
  // pair the limit for one that is too large.
  LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
  ExpectSameSettings(settings, Defaults());
}

TEST_F(SettingsStoreTest, FirstCloseWritesTheFortySixValuesAsStrings) {
  TSettings settings;
  {
    // The block ends the store before the file is looked at, so the checks after it see the result
    // of a finished close.
    TStore store;
    LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    ASSERT_TRUE(SaveSettings(settings, store));
  }
  // Whole maps are compared, so an extra, missing or differently spelled name fails just as a
  // wrong value does.
  EXPECT_EQ(RawValues(), FirstCloseValues());

  // Read back from disk by QSettings itself: every value is a string.
  ForgetCachedCopy();
  QSettings settingsFile(FilePath(), QSettings::IniFormat);
  ASSERT_EQ(settingsFile.allKeys().size(), 46);
  for (const QString& name : settingsFile.allKeys()) {
    // QSettings gives an unquoted value with a comma back as a string list, and some values
    // starting with @ as other types. A plain string type shows that the text was written in a
    // form that keeps it whole.
    EXPECT_EQ(settingsFile.value(name).typeId(), QMetaType::QString) << name.toStdString();
  }
}

TEST_F(SettingsStoreTest, EverySettingSurvivesARestart) {
  {
    TStore store;
    ASSERT_TRUE(SaveSettings(Unusual(), store));
  }
  // QSettings can share a parsed file between objects of one process. Without this step the load
  // could be answered from memory and would prove nothing about the file.
  ForgetCachedCopy();
  // Starts from the defaults, so every unusual value found afterwards must have come from the
  // store.
  TSettings settings;
  TStore store;
  LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
  ExpectSameSettings(settings, Unusual());
}

TEST_F(SettingsStoreTest, LoadSettingsReadsTheVolume) {
  WriteFile("[General]\nSoundVolume=75\n");
  TSettings settings;
  TStore store;
  LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
  EXPECT_EQ(settings.Sound.SoundVolume, 75);
}

// A name may hold anything a player can type; it comes back exactly.
TEST_F(SettingsStoreTest, HighScoreNamesRoundTripExactly) {
  // One name for each of the ten rows, each with something the INI format or QSettings treats
  // specially: separators, quotes, comment signs, outer blanks, non-ASCII text, a leading @. All
  // are at most twenty characters, so the cut for long names plays no part.
  const std::vector<std::string> names = {
      "Smith, John", "\"Ace\"", "a=b", "semi;colon", "#1", "back\\slash", "  lead",
      "trail  ", "Ünïcödé 日本語", "@Variant(0)",
  };
  TSettings saved;
  for (size_t row = 0; row < names.size(); ++row) saved.HighScores[row].Name = names[row];
  {
    TStore store;
    ASSERT_TRUE(SaveSettings(saved, store));
  }
  ForgetCachedCopy();
  TSettings loaded;
  TStore store;
  LoadSettings(loaded, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
  for (size_t row = 0; row < names.size(); ++row) {
    EXPECT_EQ(loaded.HighScores[row].Name, names[row]) << "row " << row + 1;
  }
}

// One row of the table below. Stored may hold several lines, as in the case that sets PhaserSounds
// twice, and may spell a name differently from Name, which is the spelling the close has to write.
struct StoredValue {
  const char* Case;
  const char* Stored;  // the file's lines under [General]
  const char* Name;    // the value the next close writes
  const char* Saved;   // and its text then
};

// GoogleTest finds this overload by argument lookup when it prints a parameter. Otherwise it would
// dump the bytes of the struct, which are mere pointers.
void PrintTo(const StoredValue& value, std::ostream* out) { *out << value.Case; }

class StoredValueTest : public StoreFixture, public ::testing::WithParamInterface<StoredValue> {};

// Loads the stored text, closes, and checks what the close wrote: the value
// read (or its default), and still exactly the 46 names.
TEST_P(StoredValueTest, GivesItsValueOrDefaultAndASoundSave) {
  const StoredValue& param = GetParam();
  // The file holds nothing but the lines of the case, so the other names have to be filled in from
  // the defaults.
  WriteFile(QByteArray("[General]\n") + param.Stored + "\n");
  TSettings settings;
  {
    TStore store;
    // An unusable value does not make the file a damaged one. The store must open as Ok and leave
    // the judgement of the value to LoadSettings.
    ASSERT_EQ(store.Status(), TStoreStatus::Ok);
    LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    ASSERT_TRUE(SaveSettings(settings, store));
  }
  std::map<std::string, std::string> expected = FirstCloseValues();
  // Replaces one default and leaves the other 45. A Name that is not among them would add a 47th
  // entry and fail the comparison.
  expected[param.Name] = param.Saved;
  EXPECT_EQ(RawValues(), expected);
}

// Text that is not a plain decimal 32-bit number gives the default, while a number is fitted to
// its setting. Keys keep their low 16 bits: 65601 - 65536 = 65, and -1 becomes 65535. 65553
// becomes 17, which is also the default, so 65601 is the case that tells the two apart. Volume is
// held to 0..100, sizes of zero or less give the default, larger ones stop at 1280 and 994. Names
// are cut to twenty characters, not bytes: 25 two-byte characters leave 40 bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(
        StoredValue{"boolean 2 is true", "PhaserSounds=0\nPhaserSounds=2", "PhaserSounds", "1"},
        StoredValue{"boolean -1 is true", "FormMaximized=-1", "FormMaximized", "1"},
        StoredValue{"boolean 0 is false", "CrashSounds=0", "CrashSounds", "0"},
        StoredValue{"word for a switch", "ThrustSounds=yes", "ThrustSounds", "1"},
        StoredValue{"word for maximised", "FormMaximized=yes", "FormMaximized", "0"},
        StoredValue{"empty switch", "BonusSounds=", "BonusSounds", "1"},
        StoredValue{"word for the volume", "SoundVolume=loud", "SoundVolume", "70"},
        StoredValue{"volume 75 kept", "SoundVolume=75", "SoundVolume", "75"},
        StoredValue{"leading blank", "SoundVolume=\" 50\"", "SoundVolume", "70"},
        StoredValue{"trailing blank", "SoundVolume=\"50 \"", "SoundVolume", "70"},
        StoredValue{"plus sign", "SoundVolume=+50", "SoundVolume", "70"},
        StoredValue{"hex prefix", "FireKey=0x41", "FireKey", "17"},
        StoredValue{"Pascal hex", "FireKey=$41", "FireKey", "17"},
        StoredValue{"decimal point", "ThrustKey=65.0", "ThrustKey", "38"},
        StoredValue{"exponent", "Score1=1e3", "Score1", "0"},
        StoredValue{"beyond 32 bits", "Score1=99999999999", "Score1", "0"},
        StoredValue{"one above the range", "Round1=2147483648", "Round1", "0"},
        StoredValue{"top of the range", "Score1=2147483647", "Score1", "2147483647"},
        StoredValue{"bottom of the range", "Score2=-2147483648", "Score2", "-2147483648"},
        StoredValue{"minus alone", "Score3=-", "Score3", "0"},
        StoredValue{"other digits", "Score4=\xd9\xa1\xd9\xa2", "Score4", "0"},
        StoredValue{"leading zeros", "Round2=007", "Round2", "7"},
        StoredValue{"key beyond 16 bits", "FireKey=65601", "FireKey", "65"},
        StoredValue{"key beyond 16 bits keeps its low bits", "FireKey=65553", "FireKey", "17"},
        StoredValue{"negative key", "LeftKey=-1", "LeftKey", "65535"},
        StoredValue{"key not in the table", "RightKey=108", "RightKey", "108"},
        StoredValue{"last key of the table", "HyperSpaceKey=111", "HyperSpaceKey", "111"},
        StoredValue{"volume above 100", "SoundVolume=150", "SoundVolume", "100"},
        StoredValue{"negative volume", "SoundVolume=-5", "SoundVolume", "0"},
        StoredValue{"volume 0 kept", "SoundVolume=0", "SoundVolume", "0"},
        StoredValue{"negative width", "FormWidth=-5", "FormWidth", "758"},
        StoredValue{"zero height", "FormHeight=0", "FormHeight", "529"},
        StoredValue{"stored width", "FormWidth=900", "FormWidth", "900"},
        StoredValue{"screen-wide width", "FormWidth=1280", "FormWidth", "1280"},
        StoredValue{"width beyond the screen", "FormWidth=1281", "FormWidth", "1280"},
        StoredValue{"width of 32767", "FormWidth=32767", "FormWidth", "1280"},
        StoredValue{"largest width", "FormWidth=2147483647", "FormWidth", "1280"},
        StoredValue{"height of 65536", "FormHeight=65536", "FormHeight", "994"},
        StoredValue{"JoyStick1 spelling", "JoyStick1=2", "Joystick1", "2"},
        StoredValue{"lower case", "joystick2=1", "Joystick2", "1"},
        StoredValue{"upper case", "JOYSTICK1=2", "Joystick1", "2"},
        StoredValue{"choice beyond 2", "Joystick1=7", "Joystick1", "7"},
        StoredValue{"25-character name", "Name1=abcdefghijklmnopqrstuvwxy", "Name1",
                    "abcdefghijklmnopqrst"},
        StoredValue{"25 two-byte characters",
                    "Name2=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
                    "Name2",
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9"}),
    [](const auto& info) {
      std::string name = info.param.Case;
      for (char& ch : name) {
        // GoogleTest accepts only letters, digits and underscores in a test name, and the names
        // must stay distinct after the change: "boolean -1 is true" becomes boolean__1_is_true.
        // The cast is needed because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

enum class Obstacle { Contents, FolderForFile, FileForFolder, FifoForFile, FolderForLock };

// Contents matters for one kind of obstacle only; the other cases leave it empty and put something
// else in the way of the file, its folder or its lock.
struct BadFile {
  const char* Case;
  Obstacle What;
  QByteArray Contents;  // the file's bytes, for Obstacle::Contents
  bool Writable;        // whether the next close can write a store
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.Case; }

class BadFileTest : public StoreFixture, public ::testing::WithParamInterface<BadFile> {};

// Whatever is in the way, the game starts with every default and the next
// close writes a store that holds all 46 values, or writes nothing at all.
TEST_P(BadFileTest, GivesEveryDefaultAndASoundSaveOrNone) {
  const BadFile& param = GetParam();
  switch (param.What) {
    case Obstacle::Contents:
      WriteFile(param.Contents);
      break;
    case Obstacle::FolderForFile:
      ASSERT_TRUE(QDir().mkpath(FilePath()));
      break;
    case Obstacle::FileForFolder: {
      // Opening for writing creates an empty file where the folder belongs, and leaving the braces
      // closes it. The braces also keep later case labels from jumping past its construction.
      QFile blocker(FolderPath());
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
      break;
    }
    case Obstacle::FifoForFile:
      // mkfifo creates no parent folders, so the settings folder has to be there first.
      ASSERT_TRUE(QDir().mkpath(FolderPath()));
      ASSERT_EQ(mkfifo(QFile::encodeName(FilePath()).constData(), 0600), 0);
      break;
    case Obstacle::FolderForLock:
      // Here the settings file itself is merely absent, so loading is like a first start and only
      // the save meets the obstacle.
      ASSERT_TRUE(QDir().mkpath(FilePath() + QStringLiteral(".lock")));
      break;
  }
  TSettings settings = Unusual();
  {
    TStore store;
    LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    ExpectSameSettings(settings, Defaults());
    // A save that cannot be made has to report it. In those cases the return value is the whole
    // check, as there is no store to read back.
    EXPECT_EQ(SaveSettings(settings, store), param.Writable);
  }
  if (param.Writable) {
    EXPECT_EQ(RawValues(), FirstCloseValues());
  }
}

// The damaged contents carry readable lines such as FireKey=101 and SoundVolume=5, so merging any
// of them would show against the defaults 17 and 70. The binary case passes its length of 23
// because a zero byte inside would otherwise end the array early.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"garbage", Obstacle::Contents, "garbage\nFireKey=101\nPhaserSounds=0\n", true},
        BadFile{"binary", Obstacle::Contents,
                QByteArray("\x7f" "ELF\x00\x01\nSoundVolume=5\n\xff\xfe", 23), true},
        BadFile{"empty", Obstacle::Contents, "", true},
        BadFile{"folder in place of the file", Obstacle::FolderForFile, {}, false},
        BadFile{"file in place of the folder", Obstacle::FileForFolder, {}, false},
        BadFile{"fifo in place of the file", Obstacle::FifoForFile, {}, false},
        BadFile{"folder in place of the lock", Obstacle::FolderForLock, {}, false}),
    [](const auto& info) {
      std::string name = info.param.Case;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace pebblon::test
