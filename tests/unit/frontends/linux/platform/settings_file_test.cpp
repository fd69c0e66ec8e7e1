// settings_file_test.cpp -- LoadSettings and SaveSettings through the
// settings file: the 46 values as the file holds them, round trips of every
// setting and of awkward names, text only the file can hold, and whatever
// is in the file's way.
#include "settings_store.h"

#include "awkward_names.h"
#include "registry.h"
#include "same_settings.h"
#include "settings_cases.h"
#include "store_fixture.h"

#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace pebblon::test {
namespace {

using SettingsStoreTest = StoreFixture;

TEST_F(SettingsStoreTest, FirstCloseWritesTheFortySixValuesAsStrings) {
  TSettings settings;
  {
    TStore store;
    LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    ASSERT_TRUE(SaveSettings(settings, store));
  }
  EXPECT_EQ(RawValues(), FirstCloseValues());

  // Read back from disk by QSettings itself: every value is a string.
  ForgetCachedCopy();
  QSettings settingsFile(FilePath(), QSettings::IniFormat);
  ASSERT_EQ(settingsFile.allKeys().size(), 46);
  for (const QString& name : settingsFile.allKeys()) {
    EXPECT_EQ(settingsFile.value(name).typeId(), QMetaType::QString) << name.toStdString();
  }
}

TEST_F(SettingsStoreTest, EverySettingSurvivesARestart) {
  {
    TStore store;
    ASSERT_TRUE(SaveSettings(Unusual(), store));
  }
  ForgetCachedCopy();
  TSettings settings;
  TStore store;
  LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
  ExpectSameSettings(settings, Unusual());
}

// A name may hold anything a player can type; it comes back exactly, and
// the file holding it reads as a sound store (a DEL pasted into a name once
// made the next start set the whole store aside).
TEST_F(SettingsStoreTest, HighScoreNamesRoundTripExactly) {
  const std::vector<std::vector<std::string>> tables = {
      {"Smith, John", "\"Ace\"", "a=b", "semi;colon", "#1", "back\\slash", "  lead", "trail  ",
       "Ünïcödé 日本語", "@Variant(0)"},
      {Awkward, ControlsA, ControlsB, Thirty.substr(0, 20), ""},
  };
  for (const std::vector<std::string>& names : tables) {
    TSettings saved;
    for (size_t row = 0; row < names.size(); ++row) saved.HighScores[row].Name = names[row];
    {
      TStore store;
      ASSERT_TRUE(SaveSettings(saved, store));
    }
    ForgetCachedCopy();
    TSettings loaded;
    TStore store;
    EXPECT_EQ(store.Status(), TStoreStatus::Ok) << store.Problem();
    LoadSettings(loaded, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    for (size_t row = 0; row < names.size(); ++row) {
      EXPECT_EQ(loaded.HighScores[row].Name, names[row]) << "row " << row + 1;
    }
  }
}

struct StoredValue {
  const char* Case;
  const char* Stored;  // the file's lines under [General]
  const char* Name;    // the value the next close writes
  const char* Saved;   // and its text then
};

void PrintTo(const StoredValue& value, std::ostream* out) { *out << value.Case; }

class StoredValueTest : public StoreFixture, public ::testing::WithParamInterface<StoredValue> {};

// Loads the file's text, closes, and checks what the close wrote: the value
// read (or its default), and still exactly the 46 names. (What every stored
// text turns into is the core's settings_store_test; these are the texts
// whose reading is the file's.)
TEST_P(StoredValueTest, GivesItsValueOrDefaultAndASoundSave) {
  const StoredValue& param = GetParam();
  WriteFile(QByteArray("[General]\n") + param.Stored + "\n");
  TSettings settings;
  {
    TStore store;
    ASSERT_EQ(store.Status(), TStoreStatus::Ok);
    LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    ASSERT_TRUE(SaveSettings(settings, store));
  }
  std::map<std::string, std::string> expected = FirstCloseValues();
  expected[param.Name] = param.Saved;
  EXPECT_EQ(RawValues(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(
        // The last of two lines of one name is the value.
        StoredValue{"boolean 2 is true", "PhaserSounds=0\nPhaserSounds=2", "PhaserSounds", "1"},
        // Quotes keep blanks in a value; a number with blanks is no number.
        StoredValue{"leading blank", "SoundVolume=\" 50\"", "SoundVolume", "70"},
        StoredValue{"trailing blank", "SoundVolume=\"50 \"", "SoundVolume", "70"},
        StoredValue{"other digits", "Score4=\xd9\xa1\xd9\xa2", "Score4", "0"},
        // The close replaces the line of another spelling.
        StoredValue{"JoyStick1 spelling", "JoyStick1=2", "Joystick1", "2"},
        StoredValue{"lower case", "joystick2=1", "Joystick2", "1"},
        StoredValue{"upper case", "JOYSTICK1=2", "Joystick1", "2"},
        StoredValue{"25 two-byte characters",
                    "Name2=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
                    "Name2",
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9"}),
    [](const auto& info) { return CaseName(info.param.Case); });

enum class Obstacle { Contents, FolderForFile, FileForFolder, FifoForFile, FolderForLock };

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
      QFile blocker(FolderPath());
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
      break;
    }
    case Obstacle::FifoForFile:
      ASSERT_TRUE(QDir().mkpath(FolderPath()));
      ASSERT_EQ(mkfifo(QFile::encodeName(FilePath()).constData(), 0600), 0);
      break;
    case Obstacle::FolderForLock:
      ASSERT_TRUE(QDir().mkpath(FilePath() + QStringLiteral(".lock")));
      break;
  }
  TSettings settings = Unusual();
  {
    TStore store;
    LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    ExpectSameSettings(settings, Defaults());
    EXPECT_EQ(SaveSettings(settings, store), param.Writable);
  }
  if (param.Writable) {
    EXPECT_EQ(RawValues(), FirstCloseValues());
  }
}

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
