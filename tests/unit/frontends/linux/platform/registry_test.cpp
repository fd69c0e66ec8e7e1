// registry_test.cpp -- the store layer: case-blind names, exact round trips,
// damaged and unreachable files.
#include "registry.h"
#include "store_fixture.h"

#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>

#include <sys/stat.h>
#include <unistd.h>

namespace pebblon::test {
namespace {

using RegistryTest = StoreFixture;

// 0x00 to 0x1F and DEL.
std::vector<QChar> ControlCharacters() {
  std::vector<QChar> controls;
  for (char16_t ch = 0; ch < 0x20; ++ch) controls.emplace_back(ch);
  controls.emplace_back(char16_t{0x7F});
  return controls;
}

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
  std::vector<QString> values = {
      "a,b", "a, b", "\"quoted\"", "\"", "a\"b,c", "x=y", "=", "a;b", ";semi", "#hash",
      "back\\slash", "\\", "ends\\", "\\x41", "\\n", "Grüße 日本", "😀 emoji", "  lead",
      "trail  ", " ", "\ttab", "line\nbreak", "cr\r", "@Variant(x)", "@ByteArray(y)", "@@",
      "@", "", "[General]", "%41%", "a\x01" "b", "ünïcödé=;,#",
      // Beyond control characters: C1 controls, a byte-order mark, noncharacters, U+FFFD.
      QString(QChar(0x80)) + QChar(0x85) + QChar(0x9F), "a" + QString(QChar(0xFEFF)) + "b",
      QString(QChar(0xFFFE)) + QChar(0xFFFF), QString(QChar(0xFFFD)),
  };
  // Every control character: alone, inside, at either end, and before a hex
  // digit (which an escape like \x1 would otherwise swallow).
  for (const QChar c : ControlCharacters()) {
    values.push_back(QString(c));
    values.push_back(QStringLiteral("A") + c + QStringLiteral("B"));
    values.push_back(c + QStringLiteral("1f") + c);
    values.push_back(QStringLiteral("x") + c + c + QStringLiteral("0"));
  }
  {
    TStore store;
    for (size_t i = 0; i < values.size(); ++i) {
      ASSERT_TRUE(store.Write(U(QStringLiteral("Name%1").arg(i)), U(values[i])));
    }
    ASSERT_TRUE(store.Flush());
  }
  ForgetCachedCopy();
  TStore store;
  ASSERT_EQ(store.Status(), TStoreStatus::Ok);  // our own writes always parse
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(store.Read(U(QStringLiteral("Name%1").arg(i))), U(values[i])) << "value " << i;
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
    EXPECT_TRUE(Q(store.Problem()).contains(FilePath())) << store.Problem();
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
    EXPECT_TRUE(Q(store.Problem()).contains(lockPath)) << store.Problem();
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

// "High Score!" took a pasted DEL, the save wrote it as it is, and the next
// start set the whole store aside for it. QSettings reads every control
// character in a value as it is, so neither that one nor any other that a
// hand-edited file holds costs a thing.
TEST_F(RegistryTest, ControlCharactersInAValueAreReadAsTheyAre) {
  QByteArray file = "[General]\nFireKey=65\nName1=A\x7f" "B\nScore1=500\n";
  std::map<QString, QString> expected = {
      {"FireKey", "65"}, {"Name1", QStringLiteral("A") + QChar(0x7F) + "B"}, {"Score1", "500"}};
  for (const QChar c : ControlCharacters()) {
    if (c == u'\n' || c == u'\r') continue;  // line ends
    const QString name = QStringLiteral("Raw%1").arg(c.unicode());
    const QString value = QStringLiteral("x") + c + QStringLiteral("y");
    file += name.toUtf8() + "=" + value.toUtf8() + "\n";
    expected[name] = value;
  }
  WriteFile(file);
  {
    TStore store;
    ASSERT_EQ(store.Status(), TStoreStatus::Ok) << store.Problem();
    for (const auto& [name, value] : expected)
      EXPECT_EQ(store.Read(U(name)), U(value)) << name.toStdString();
    ASSERT_TRUE(store.Write("ThrustKey", "38"));
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_FALSE(QFileInfo::exists(BadPath()));
  ForgetCachedCopy();
  TStore again;
  ASSERT_EQ(again.Status(), TStoreStatus::Ok) << again.Problem();
  for (const auto& [name, value] : expected)
    EXPECT_EQ(again.Read(U(name)), U(value)) << name.toStdString();
}

// A test's name for its case: letters, digits and '_'.
std::string CaseName(std::string name) {
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

struct NotKept {
  const char* Case;
  QByteArray Line;                // one line of the file, between values that are kept
  const char* Name;               // the value it holds
  std::optional<QString> ReadAs;  // what is read of it, nothing when it is left out
};

void PrintTo(const NotKept& notKept, std::ostream* out) { *out << notKept.Case; }

class NotKeptTest : public StoreFixture, public ::testing::WithParamInterface<NotKept> {};

// A value that cannot be kept as it is costs only itself: the others are
// read, the file as it was is kept aside for the player, and what is saved
// next reads back whole.
TEST_P(NotKeptTest, CostsOnlyItself) {
  const NotKept& param = GetParam();
  const QByteArray bytes = "[General]\nFireKey=65\n" + param.Line + "\nScore1=500\nName2=Ann\n";
  WriteFile(bytes);
  {
    TStore store;
    EXPECT_EQ(store.Status(), TStoreStatus::CopiedAside);
    EXPECT_TRUE(Q(store.Problem()).contains(param.Name)) << store.Problem();
    EXPECT_TRUE(Q(store.Problem()).contains(BadPath())) << store.Problem();
    EXPECT_EQ(store.Read(param.Name), U(param.ReadAs));
    EXPECT_EQ(store.Read("FireKey"), "65");
    EXPECT_EQ(store.Read("Score1"), "500");
    EXPECT_EQ(store.Read("Name2"), "Ann");
    ASSERT_TRUE(store.Write("ThrustKey", "38"));
    FinishOrEnd(60, "a save", [&store] { EXPECT_TRUE(store.Flush()); });
  }
  EXPECT_EQ(ReadFile(BadPath()), bytes);
  std::map<std::string, std::string> expected = {
      {"FireKey", "65"}, {"Name2", "Ann"}, {"Score1", "500"}, {"ThrustKey", "38"}};
  if (param.ReadAs) expected[param.Name] = param.ReadAs->toStdString();
  EXPECT_EQ(RawValues(), expected);
  ForgetCachedCopy();
  TStore again;
  EXPECT_EQ(again.Status(), TStoreStatus::Ok) << again.Problem();
  EXPECT_EQ(again.Read(param.Name), U(param.ReadAs));
}

const QString Replaced(QChar(0xFFFD));

INSTANTIATE_TEST_SUITE_P(
    Values, NotKeptTest,
    ::testing::Values(
        NotKept{"latin1 name", "Name1=M\xfcller", "Name1", "M" + Replaced + "ller"},
        NotKept{"cut UTF-8 sequence", "Name1=ab\xc3", "Name1", "ab"},
        NotKept{"encoded surrogate", "Name3=\xed\xa0\x80", "Name3", Replaced + Replaced + Replaced},
        NotKept{"overlong encoding", "Extra=\xc0\xaf", "Extra", Replaced + Replaced},
        // 500,000 list items: QSettings writes them back half as large again,
        // beyond what a load accepts (and took minutes to, under ASan).
        NotKept{"million-byte list", "Extra=" + QByteArray("a,").repeated(500000), "Extra",
                std::nullopt},
        NotKept{"huge name", "Name1=" + QByteArray(900000, 'x'), "Name1", std::nullopt},
        NotKept{"name of 2000 characters", "Name1=" + QByteArray(2000, 'x'), "Name1",
                std::nullopt}),
    [](const auto& info) { return CaseName(info.param.Case); });

// Where a form's repeated unit goes: into the value, the name, or the name as
// groups (a\b\c), which Read does not reach.
enum class Into { Value, Name, Groups };

struct Growth {
  const char* Case;
  QByteArray Unit;
  Into Where;
};

void PrintTo(const Growth& growth, std::ostream* out) { *out << growth.Case; }

// The n-th entry of a form, of about size bytes.
QByteArray Entry(const Growth& growth, int n, qsizetype size) {
  const QByteArray units = growth.Unit.repeated(std::max<qsizetype>(1, size / growth.Unit.size()));
  switch (growth.Where) {
    case Into::Value:
      return "Extra" + QByteArray::number(n) + "=" + units;
    case Into::Name:
    case Into::Groups:
      return units.left(size / 2) + QByteArray::number(n) + "=1";
  }
  return {};
}

class GrowthTest : public StoreFixture, public ::testing::WithParamInterface<Growth> {};

// Each form that a save writes larger than it was read, in values from well
// under to just over the largest a value may be, filling nearly a megabyte:
// what is kept of it, saved with 46 values of the game's size beside it,
// reads back whole after every save.
TEST_P(GrowthTest, WhatIsKeptReadsBackAfterEverySave) {
  const Growth& param = GetParam();
  QByteArray bytes = "[General]\n";
  // Names as long as the game's, each character written as four bytes.
  const QString ownValue = QString(QStringLiteral("\x01" "a")).repeated(10);
  for (int n = 0; n < 46; ++n) bytes += "Own" + QByteArray::number(n) + "=" + ownValue.toUtf8() + "\n";
  std::vector<QString> names;
  for (int n = 0; bytes.size() < 1000000; ++n) {
    const QByteArray entry = Entry(param, n, 100 + (n * 97) % 1400);
    bytes += entry + "\n";
    names.push_back(QString::fromUtf8(entry.left(entry.indexOf('='))));
  }
  WriteFile(bytes);
  std::vector<std::optional<std::string>> first;
  for (int save = 0; save < 3; ++save) {
    SCOPED_TRACE("load " + std::to_string(save + 1));
    TStore store;
    if (save == 0) {
      EXPECT_EQ(store.Status(), TStoreStatus::CopiedAside);
      EXPECT_LT(Q(store.Problem()).size(), 1000) << "one line for the player, not a list of values";
    } else {
      ASSERT_EQ(store.Status(), TStoreStatus::Ok) << store.Problem();
    }
    // A hundred of them, from all over the file.
    const size_t step = names.size() / 100 + 1;
    for (size_t n = 0; param.Where != Into::Groups && n < names.size(); n += step) {
      if (save == 0) first.push_back(store.Read(U(names[n])));
      EXPECT_EQ(store.Read(U(names[n])), first[n / step]) << names[n].toStdString();
    }
    for (int n = 0; n < 46; ++n) {
      const QString name = QStringLiteral("Own%1").arg(n);
      EXPECT_EQ(store.Read(U(name)), U(ownValue));
      ASSERT_TRUE(store.Write(U(name), U(ownValue)));
    }
    FinishOrEnd(60, "a save", [&store] { EXPECT_TRUE(store.Flush()); });
    ForgetCachedCopy();
  }
  if (param.Where != Into::Groups) {
    EXPECT_NE(std::count(first.begin(), first.end(), std::nullopt), 0) << "nothing was left out";
    EXPECT_NE(std::count(first.begin(), first.end(), std::nullopt), static_cast<long>(first.size()))
        << "everything was left out";
  }
  EXPECT_EQ(ReadFile(BadPath()), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GrowthTest,
    ::testing::Values(Growth{"list items", "a,", Into::Value},
                      Growth{"empty list items", ",", Into::Value},
                      Growth{"control characters before hex digits", "\x01" "a", Into::Value},
                      Growth{"NULs before hex digits", QByteArray("\0a", 2), Into::Value},
                      Growth{"escaped NULs before hex digits", "\\0a", Into::Value},
                      Growth{"four-byte characters", "\xf0\x9f\x98\x80", Into::Value},
                      Growth{"punctuation in the name", "!", Into::Name},
                      Growth{"groups in the name", "!\\", Into::Groups}),
    [](const auto& info) { return CaseName(info.param.Case); });

// A second damaged store went over the first one's copy. Each is kept now,
// under the next free name; what is in the way (a link of the player's) is
// passed over, not replaced.
TEST_F(RegistryTest, EveryDamagedStoreIsKeptBesideTheEarlierOnes) {
  ASSERT_TRUE(QDir().mkpath(FolderPath()));
  const QString link = BadPath() + QStringLiteral(".1");
  ASSERT_TRUE(QFile::link(Home.filePath("gone"), link));
  const QByteArray files[] = {"first damaged file\n", "[General]\nName1=M\xfcller\n",
                              "third damaged file\n"};
  for (const QByteArray& bytes : files) {
    WriteFile(bytes);
    TStore store;
    EXPECT_NE(store.Status(), TStoreStatus::Ok);
    ASSERT_TRUE(store.Write("FireKey", "65"));
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(ReadFile(BadPath()), files[0]);
  EXPECT_EQ(TypeOf(link), S_IFLNK);
  EXPECT_EQ(ReadFile(BadPath() + QStringLiteral(".2")), files[1]);
  EXPECT_EQ(ReadFile(BadPath() + QStringLiteral(".3")), files[2]);
}

class FullAsideTest : public StoreFixture, public ::testing::WithParamInterface<DamagedFile> {};

// Once every name for a copy is taken (.bad and .bad.1 to .bad.99), a store
// that would go aside stays where it is, untouched, and the player is told:
// a loop of damaged files cannot fill the disk unseen.
TEST_P(FullAsideTest, LeavesTheStoreWhereItIs) {
  ASSERT_TRUE(QDir().mkpath(FolderPath()));
  for (int n = 0; n < 100; ++n) {
    QFile copy(BadPath() + (n == 0 ? QString() : QStringLiteral(".%1").arg(n)));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  }
  WriteFile(GetParam().Bytes);
  TStore store;
  EXPECT_EQ(store.Status(), TStoreStatus::ReadFailed);
  EXPECT_TRUE(Q(store.Problem()).contains(BadPath() + QStringLiteral(".99")))
      << store.Problem();
  EXPECT_EQ(store.Read("FireKey"), std::nullopt);
  store.Write("FireKey", "17");
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(ReadFile(FilePath()), GetParam().Bytes);
  EXPECT_FALSE(QFileInfo::exists(BadPath() + QStringLiteral(".100")));
  EXPECT_EQ(ReadFile(BadPath()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, FullAsideTest,
    ::testing::Values(DamagedFile{"damaged", "not a settings file\nFireKey=101\n"},
                      DamagedFile{"value_left_out", "[General]\nFireKey=101\nName1=M\xfcller\n"}),
    [](const auto& info) { return std::string(info.param.Case); });

}  // namespace
}  // namespace pebblon::test
