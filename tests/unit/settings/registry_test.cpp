// registry_test.cpp -- the store layer: case-blind names, exact round trips,
// damaged and unreachable files.
#include "registry.h"
#include "store_fixture.h"

#include <QFileInfo>
#include <QLockFile>

#include <chrono>
#include <future>

#include <sys/stat.h>
#include <unistd.h>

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
        DamagedFile{"blank name", "[General]\n=101\n"},
        // QSettings drops these keys at load and writes them into [General]
        // beside the real ones: a score lost, a name twice.
        DamagedFile{"empty section", "[General]\nFireKey=101\nScore1=500\n[]\nfirekey=65\nScore2=90\n"},
        DamagedFile{"blank section", "[ ]\nScore1=500\n"},
        DamagedFile{"slash section", "[/]\nScore1=500\n"},
        DamagedFile{"empty name part", "[General]\nScore1=500\nScore//2=7\n"},
        DamagedFile{"over a megabyte", "[General]\nName1=" + QByteArray(1 << 20, 'x') + "\n"}),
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

mode_t TypeOf(const QString& path) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & S_IFMT;
}

enum class InPlace { Fifo, LinkToFifo, LinkToItself, LinkToDevice };

struct NonFile {
  const char* Case;
  InPlace What;
};

void PrintTo(const NonFile& nonFile, std::ostream* out) { *out << nonFile.Case; }

class NonFileTest : public StoreFixture, public ::testing::WithParamInterface<NonFile> {};

// Opening a pipe for reading waits for a writer, for ever: the start hung
// with no window while holding the instance lock. Only a regular file is
// read; anything else is left exactly as it is.
TEST_P(NonFileTest, IsNeitherOpenedNorWrittenOver) {
  ASSERT_TRUE(QDir().mkpath(FolderPath()));
  const QByteArray path = QFile::encodeName(FilePath());
  const QByteArray fifo = QFile::encodeName(Home.filePath("pipe"));
  switch (GetParam().What) {
    case InPlace::Fifo: ASSERT_EQ(mkfifo(path.constData(), 0600), 0); break;
    case InPlace::LinkToFifo:
      ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
      ASSERT_EQ(symlink(fifo.constData(), path.constData()), 0);
      break;
    case InPlace::LinkToItself: ASSERT_EQ(symlink(path.constData(), path.constData()), 0); break;
    case InPlace::LinkToDevice: ASSERT_EQ(symlink("/dev/zero", path.constData()), 0); break;
  }
  const mode_t before = TypeOf(FilePath());
  const bool finished = FinishesWithin(10, [&] {
    TStore store;
    EXPECT_EQ(store.Status(), TStoreStatus::ReadFailed);
    EXPECT_TRUE(store.Problem().contains(FilePath())) << store.Problem().toStdString();
    EXPECT_EQ(store.Read("FireKey"), std::nullopt);
    store.Write("FireKey", "17");
    EXPECT_FALSE(store.Flush());
  });
  ASSERT_TRUE(finished) << "the store is still opening or saving after 10 s";
  EXPECT_EQ(TypeOf(FilePath()), before);
  EXPECT_FALSE(QFileInfo::exists(BadPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, NonFileTest,
    ::testing::Values(NonFile{"fifo", InPlace::Fifo}, NonFile{"link_to_a_fifo", InPlace::LinkToFifo},
                      NonFile{"link_to_itself", InPlace::LinkToItself},
                      NonFile{"link_to_a_device", InPlace::LinkToDevice}),
    [](const auto& info) { return std::string(info.param.Case); });

// A link whose file is gone (a moved dotfiles folder) is a first start; the
// save goes where the link points, and the link stays.
TEST_F(RegistryTest, ADanglingLinkIsAFirstStartAndTheSaveFollowsIt) {
  ASSERT_TRUE(QDir().mkpath(FolderPath()));
  const QString target = Home.filePath("kept.conf");
  ASSERT_TRUE(QFile::link(target, FilePath()));
  {
    TStore store;
    EXPECT_EQ(store.Status(), TStoreStatus::Ok);
    EXPECT_EQ(store.Read("FireKey"), std::nullopt);
    ASSERT_TRUE(store.Write("FireKey", "65"));
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(TypeOf(FilePath()), S_IFLNK);
  EXPECT_EQ(ReadFile(target), "[General]\nFireKey=65\n");
}

enum class LockIs { Folder, Fifo, DanglingLink, HeldByAWriter };

struct LockCase {
  const char* Case;
  LockIs What;
};

void PrintTo(const LockCase& lock, std::ostream* out) { *out << lock.Case; }

class LockTest : public StoreFixture, public ::testing::WithParamInterface<LockCase> {};

// QSettings waits for its lock for ever: a folder named Pebblon.conf.lock
// hung the close until kill -9, and lost the run's settings. The save gives
// up instead, says why, and leaves the stored file as it was; once the lock
// is free again, the next save goes through.
TEST_P(LockTest, ASaveGivesUpOnALockItCannotTake) {
  WriteFile("[General]\nFireKey=17\n");
  const QString lockPath = FilePath() + QStringLiteral(".lock");
  const QByteArray lock = QFile::encodeName(lockPath);
  QLockFile writer(lockPath);
  switch (GetParam().What) {
    case LockIs::Folder: ASSERT_TRUE(QDir().mkpath(lockPath)); break;
    case LockIs::Fifo: ASSERT_EQ(mkfifo(lock.constData(), 0600), 0); break;
    case LockIs::DanglingLink: ASSERT_EQ(symlink("/nonexistent/lock", lock.constData()), 0); break;
    case LockIs::HeldByAWriter: ASSERT_TRUE(writer.tryLock(0)); break;
  }
  const bool finished = FinishesWithin(10, [&] {
    TStore store;
    ASSERT_EQ(store.Status(), TStoreStatus::Ok);
    ASSERT_TRUE(store.Write("FireKey", "101"));
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
    EXPECT_TRUE(store.Problem().contains(lockPath)) << store.Problem().toStdString();
    EXPECT_EQ(store.Read("FireKey"), "101");  // the run's value is still in memory
  });  // and the store's end does not try, and wait, again
  ASSERT_TRUE(finished) << "the save is still waiting for the lock after 10 s";
  EXPECT_EQ(RawValues().at("FireKey"), "17");

  switch (GetParam().What) {
    case LockIs::Folder: ASSERT_EQ(rmdir(lock.constData()), 0); break;
    case LockIs::HeldByAWriter: writer.unlock(); break;
    default: ASSERT_EQ(unlink(lock.constData()), 0); break;
  }
  ForgetCachedCopy();
  TStore store;
  ASSERT_TRUE(store.Write("FireKey", "101"));
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(RawValues().at("FireKey"), "101");
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockTest,
    ::testing::Values(LockCase{"folder", LockIs::Folder}, LockCase{"fifo", LockIs::Fifo},
                      LockCase{"dangling_link", LockIs::DanglingLink},
                      LockCase{"held_by_a_writer", LockIs::HeldByAWriter}),
    [](const auto& info) { return std::string(info.param.Case); });

}  // namespace
}  // namespace pebblon::test
