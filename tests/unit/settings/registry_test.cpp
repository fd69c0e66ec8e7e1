// registry_test.cpp -- the store layer: case-blind names, exact round trips,
// damaged and unreachable files.
#include "registry.h"
#include "store_fixture.h"

#include <QFileInfo>

#include <chrono>
#include <future>

namespace pebblon::test {
namespace {

using RegistryTest = StoreFixture;

TEST_F(RegistryTest, ReadsFindANameInAnyCase) {
  {
    TStore store;
    ASSERT_TRUE(store.Write("Joystick1", "2"));
    ASSERT_TRUE(store.Flush());
  }
  ForgetCachedCopy();
  TStore store;
  EXPECT_EQ(store.Read("JoyStick1"), "2");
  EXPECT_EQ(store.Read("JOYSTICK1"), "2");
  EXPECT_EQ(store.Read("joystick1"), "2");
  EXPECT_EQ(store.Read("Joystick2"), std::nullopt);
}

TEST_F(RegistryTest, WriteReplacesEveryCaseVariantOfItsName) {
  WriteFile("[General]\nJoyStick1=1\njoystick1=2\nJOYSTICK1=0\nFireKey=65\n");
  {
    TStore store;
    ASSERT_EQ(store.Status(), TStoreStatus::Ok);
    ASSERT_TRUE(store.Write("Joystick1", "2"));
    ASSERT_TRUE(store.Flush());
  }
  const std::map<std::string, std::string> expected = {{"FireKey", "65"}, {"Joystick1", "2"}};
  EXPECT_EQ(RawValues(), expected);
}

TEST_F(RegistryTest, NamesThatWouldBeGroupsAreRefused) {
  TStore store;
  EXPECT_FALSE(store.Write("a/b", "1"));
  EXPECT_FALSE(store.Write("a\\b", "1"));
  EXPECT_FALSE(store.Write("", "1"));
  ASSERT_TRUE(store.Flush());
  EXPECT_TRUE(RawValues().empty());
}

// Every character an INI file treats specially, round-tripped through the file.
TEST_F(RegistryTest, ValuesRoundTripThroughTheFileWhateverTheyContain) {
  const std::vector<QString> values = {
      "a,b", "a, b", "\"quoted\"", "\"", "a\"b,c", "x=y", "=", "a;b", ";semi", "#hash",
      "back\\slash", "\\", "ends\\", "\\x41", "\\n", "Grüße 日本", "😀 emoji", "  lead",
      "trail  ", " ", "\ttab", "line\nbreak", "cr\r", "@Variant(x)", "@ByteArray(y)", "@@",
      "@", "", "[General]", "%41%", "a\x01" "b", "ünïcödé=;,#",
  };
  {
    TStore store;
    for (size_t i = 0; i < values.size(); ++i) {
      ASSERT_TRUE(store.Write(QStringLiteral("Name%1").arg(i), values[i]));
    }
    ASSERT_TRUE(store.Flush());
  }
  ForgetCachedCopy();
  TStore store;
  ASSERT_EQ(store.Status(), TStoreStatus::Ok);  // our own writes always parse
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(store.Read(QStringLiteral("Name%1").arg(i)), values[i]) << "value " << i;
  }
}

// Hand-edited forms QSettings reads as something other than one string.
TEST_F(RegistryTest, HandEditedValuesReadAsTheirText) {
  WriteFile("[General]\nList=a, b\nBytes=@ByteArray(xyz)\nBroken=@Variant(garbage)\n");
  TStore store;
  EXPECT_EQ(store.Read("List"), "a,b");
  EXPECT_EQ(store.Read("Bytes"), "xyz");
  EXPECT_EQ(store.Read("Broken"), std::nullopt);
}

struct DamagedFile {
  const char* Case;
  QByteArray Bytes;
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.Case; }

class DamagedFileTest : public StoreFixture, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsSetAsideAndNeverMerged) {
  const QByteArray bytes = GetParam().Bytes;
  WriteFile(bytes);
  {
    TStore store;
    EXPECT_EQ(store.Status(), TStoreStatus::SetAside);
    EXPECT_EQ(store.Read("FireKey"), std::nullopt);
    ASSERT_TRUE(store.Write("ThrustKey", "38"));
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(ReadFile(BadPath()), bytes);  // kept for the player, unchanged
  const std::map<std::string, std::string> expected = {{"ThrustKey", "38"}};
  EXPECT_EQ(RawValues(), expected);  // nothing of the damaged file came along
}

QByteArray BinaryBytes() {
  QByteArray bytes("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10);
  bytes += "\n[General]\nFireKey=101\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"words", "this is not a settings file\nFireKey=101\n"},
        DamagedFile{"binary", BinaryBytes()},
        DamagedFile{"nul bytes", QByteArray("[General]\nFireKey=101\n\0\0\0", 25)},
        DamagedFile{"latin1 text", "[General]\nName1=M\xfcller\n"},
        DamagedFile{"broken section", "[General\nFireKey=101\n"},
        DamagedFile{"blank name", "[General]\n=101\n"}),
    [](const auto& info) {
      std::string name = info.param.Case;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST_F(RegistryTest, AnEmptyFileIsAnEmptyStore) {
  WriteFile("");
  TStore store;
  EXPECT_EQ(store.Status(), TStoreStatus::Ok);
  EXPECT_EQ(store.Read("FireKey"), std::nullopt);
  ASSERT_TRUE(store.Write("FireKey", "17"));
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(QFileInfo::exists(BadPath()));
}

TEST_F(RegistryTest, AFolderInPlaceOfTheFileIsLeftAlone) {
  ASSERT_TRUE(QDir().mkpath(FilePath()));
  TStore store;
  EXPECT_EQ(store.Status(), TStoreStatus::ReadFailed);
  EXPECT_EQ(store.Read("FireKey"), std::nullopt);
  store.Write("FireKey", "17");
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
  EXPECT_TRUE(QFileInfo(FilePath()).isDir());
  EXPECT_FALSE(QFileInfo::exists(BadPath()));
}

// As root, permissions stop nothing: a file where the folder should be does.
TEST_F(RegistryTest, AnUnwritableFolderLosesOnlyTheWrites) {
  {
    QFile blocker(FolderPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
  }
  TStore store;
  EXPECT_EQ(store.Read("FireKey"), std::nullopt);
  store.Write("FireKey", "17");
  EXPECT_EQ(store.Read("FireKey"), "17");  // memory still works
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
  EXPECT_EQ(ReadFile(FolderPath()), "not a folder");
}

// A save killed just after it created its lock file leaves the file empty.
// QLockFile alone would wait 30 s for it to go stale; nobody holds it, so the
// next save takes it at once.
TEST_F(RegistryTest, AnAbandonedEmptyLockDoesNotHoldUpTheNextSave) {
  WriteFile("[General]\nFireKey=17\n");
  {
    QFile lock(FilePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  }
  TStore store;
  store.Write("FireKey", "101");
  std::future<bool> saved = std::async(std::launch::async, [&store] { return store.Flush(); });
  ASSERT_EQ(saved.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the save is waiting for the abandoned lock";
  EXPECT_TRUE(saved.get());
  EXPECT_EQ(RawValues().at("FireKey"), "101");
}

}  // namespace
}  // namespace pebblon::test
