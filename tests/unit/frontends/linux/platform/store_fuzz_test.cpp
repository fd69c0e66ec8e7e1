// store_fuzz_test.cpp -- a few hundred damaged store files, each read by the
// real loading code: every one must give usable settings, a game that plays
// with them, and a store that reads back whole after the next save. Seeded:
// the same seed gives the same files (PEBBLON_STORE_FUZZ_SEED picks another).
#include "engine.h"
#include "key_code_table.h"
#include "recording_screen.h"
#include "registry.h"
#include "same_settings.h"
#include "settings_cases.h"
#include "settings_store.h"
#include "store_fixture.h"
#include "virtual_host.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace pebblon::test {
namespace {

constexpr uint32_t DefaultSeed = 9001;
constexpr int32_t MutatedFiles = 300;

uint32_t Seed() {
  const char* text = std::getenv("PEBBLON_STORE_FUZZ_SEED");
  return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10))
                                          : DefaultSeed;
}

const char* const StoreNames[] = {
    "FormWidth", "FormHeight", "FormMaximized", "PhaserSounds", "CrashSounds", "ThrustSounds",
    "HyperSpaceSounds", "BonusSounds", "SoundVolume", "Joystick1", "Joystick2", "FireKey",
    "ThrustKey", "LeftKey", "RightKey", "HyperSpaceKey"};

const char* const OddNumbers[] = {
    "2147483647", "-2147483648", "2147483648", "-1", "0", "65536", "65537", "32767", "16384",
    "99999999999999999999", "-99999999999", "101", "-101", "4294967295", "3", "1e9", "0x7fffffff"};

const char* const OddSections[] = {
    "[]", "[/]", "[ ]", "[//]", "[general]", "[GENERAL]", "[%General]", "[General/]", "[x]",
    "[a/b]", "[\\]", "[General", "General]", "[[General]]", "[%2F]"};

class TRandom {
 public:
  explicit TRandom(uint32_t seed) : Engine(seed) {}
  int32_t Below(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(Engine); }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int32_t>(N))]; }

 private:
  std::mt19937 Engine;
};

// A whole store as the game writes it, with values a player could have.
QByteArray SoundStore(TRandom& random) {
  QByteArray text = "[General]\n";
  for (const char* name : StoreNames) {
    const QByteArray field(name);
    int32_t value = random.Below(2);
    if (field == "FormWidth") value = 400 + random.Below(1200);
    if (field == "FormHeight") value = 300 + random.Below(900);
    if (field == "SoundVolume") value = random.Below(101);
    if (field.startsWith("Joystick")) value = random.Below(3);
    if (field.endsWith("Key")) value = KeyCodeTable[static_cast<size_t>(random.Below(KeyCodeCount))].Code;
    text += field + "=" + QByteArray::number(value) + "\n";
  }
  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    const QByteArray n = QByteArray::number(row);
    text += "Score" + n + "=" + QByteArray::number(random.Below(100000) - 50) + "\n";
    text += "Round" + n + "=" + QByteArray::number(random.Below(40)) + "\n";
    text += "Name" + n + "=Player " + n + "\n";
  }
  return text;
}

QByteArray RandomCase(TRandom& random, QByteArray name) {
  for (char& ch : name) {
    if (random.Below(2) == 0) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    else ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return name;
}

// The byte offset of the start of a random line.
qsizetype LineStart(TRandom& random, const QByteArray& text) {
  if (text.isEmpty()) return 0;
  const qsizetype at = text.lastIndexOf('\n', random.Below(static_cast<int32_t>(text.size())));
  return at < 0 ? 0 : at + 1;
}

// A control character (0x00 to 0x1F, DEL), raw or as the escape QSettings
// writes; never a line end, which would break the line rather than the value.
QByteArray ControlCharacter(TRandom& random) {
  int32_t code = random.Below(33);
  if (code == 32) code = 0x7F;
  if (code == '\n' || code == '\r') code = random.Below(2) == 0 ? 0x01 : 0x1F;
  if (random.Below(2) == 0) return QByteArray(1, static_cast<char>(code));
  return "\\x" + QByteArray::number(code, 16);
}

// Puts a control character into each value of text (or, with every > 1, into
// about one value in every).
QByteArray WithControlCharacters(TRandom& random, const QByteArray& text, int32_t every) {
  QByteArray out;
  for (const QByteArray& line : text.split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || random.Below(every) != 0 || line.startsWith('[')) {
      out += line + "\n";
      continue;
    }
    const qsizetype at = equals + 1 + random.Below(static_cast<int32_t>(line.size() - equals));
    out += line.left(at) + ControlCharacter(random) + line.mid(at) + "\n";
  }
  out.chop(1);
  return out;
}

// Values near and over the size a value may have, in the forms a save writes
// larger than it reads, until the text is near (or over) a megabyte; one of
// the game's names is among them.
QByteArray WithLargeValues(TRandom& random, QByteArray text) {
  const char* const units[] = {"a,", ",", "\x01" "a", "\\0a", "\xf0\x9f\x98\x80", "x"};
  text.replace("Name3=", "Name3=" + QByteArray(2000 + random.Below(20000), 'n') + "x");
  const int32_t target = 900000 + random.Below(160000);
  for (int32_t n = 0; text.size() < target; ++n) {
    const QByteArray unit = random.Pick(units);
    const int32_t bytes = 500 + random.Below(1000);
    text += "Large" + QByteArray::number(n) + "=" + unit.repeated(bytes / unit.size()) + "\n";
  }
  return text;
}

// One damage, applied to text; returns what it did.
std::string Mutate(TRandom& random, QByteArray& text) {
  const auto size = static_cast<int32_t>(text.size());
  switch (random.Below(12)) {
    case 0: {
      const int32_t at = random.Below(std::max(size, 1));
      if (size > 0) text[at] = static_cast<char>(text[at] ^ (1 << random.Below(8)));
      return "bit flip at " + std::to_string(at);
    }
    case 1: {
      const int32_t at = random.Below(size + 1);
      text.truncate(at);
      return "cut at " + std::to_string(at);
    }
    case 2: {
      const char* name = random.Pick(StoreNames);
      const char* number = random.Pick(OddNumbers);
      text += QByteArray(name) + "=" + number + "\n";
      return std::string(name) + "=" + number;
    }
    case 3: {
      const char* name = random.Pick(StoreNames);
      const QByteArray spelled = RandomCase(random, name);
      const char* number = random.Pick(OddNumbers);
      text.insert(LineStart(random, text), spelled + "=" + number + "\n");
      return "name in another case: " + spelled.toStdString() + "=" + number;
    }
    case 4: {
      const char* section = random.Pick(OddSections);
      text.insert(LineStart(random, text), QByteArray(section) + "\n");
      return std::string("section line ") + section;
    }
    case 5: {
      const int32_t lengths[] = {300, 70000, (1 << 20) + 10};
      const int32_t length = lengths[random.Below(3)];
      const bool asName = random.Below(2) == 0;
      const QByteArray line = asName ? QByteArray(length, 'N') + "=1\n"
                                     : "Name" + QByteArray::number(1 + random.Below(10)) + "=" +
                                           QByteArray(length, 'v') + "\n";
      text.insert(LineStart(random, text), line);
      return "line of " + std::to_string(length) + (asName ? " in a name" : " in a value");
    }
    case 6: {
      const int32_t at = random.Below(size + 1);
      text.insert(at, QByteArray(1 + random.Below(3), '\0'));
      return "NUL at " + std::to_string(at);
    }
    case 7: {
      const char* invalid[] = {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80"};
      const int32_t at = random.Below(size + 1);
      text.insert(at, random.Pick(invalid));
      return "invalid UTF-8 at " + std::to_string(at);
    }
    case 8:
      text.replace("\n", "\r\n");
      return "CR LF line ends";
    case 9: {
      const char* lines[] = {"=5\n", "FireKey\n", "  FireKey  =  65  \n", "FireKey=\"65\"\n",
                             "FireKey=@Variant(\\0\\0\\0\\x7f)\n", "Name1=@ByteArray(ab)\n",
                             "Name2=a, b, c\n", "Score1=12\\\n", "; comment\n", "Name3=\\x41\\0\n"};
      const char* line = random.Pick(lines);
      text.insert(LineStart(random, text), line);
      return std::string("line ") + line;
    }
    case 10:
      text = WithControlCharacters(random, text, 3);
      return "control characters in values";
    default:
      text.clear();
      return "empty";
  }
}

// Everything the game reads from the store is a value it can use.
void ExpectUsable(const TSettings& settings) {
  EXPECT_GE(settings.Window.SavedWidth, 1);
  EXPECT_LE(settings.Window.SavedWidth, LargestWidth);
  EXPECT_GE(settings.Window.SavedHeight, 1);
  EXPECT_LE(settings.Window.SavedHeight, LargestHeight);
  EXPECT_GE(settings.Sound.SoundVolume, 0);
  EXPECT_LE(settings.Sound.SoundVolume, 100);
  for (const THighScoreEntry& entry : settings.HighScores)
    EXPECT_LE(QString::fromStdString(entry.Name).toUcs4().size(), MaxNameLength) << entry.Name;
}

// A one-player game with these settings: fire is pressed once, then the
// window closes. The shot must be fired, and sound as switched.
void ExpectAGamePlays(const TSettings& settings, uint32_t seed) {
  TVirtualHost host;
  host.KeepEvents = true;
  TRecordingScreen screen(&host);
  TEngine engine(host, screen, settings.Controls, settings.Sound.Switches);
  engine.SetBaseCaption("Pebblon 2.11");
  engine.SeedRandom(seed);
  engine.BuildDirectionTables();
  engine.SetUpField();
  host.OnRequestClose = [&engine] { engine.FormCloseQuery(); };
  host.At(2100, [&] { host.Keys.set(settings.Controls.FireKey); });
  host.At(2300, [&] { host.ReleaseAllKeys(); });
  host.At(2600, [&] { engine.FormCloseQuery(); });
  host.LimitMs = 10000;
  host.OnLimit = [&engine] { engine.FormCloseQuery(); };
  engine.N1Playerstart1Click();

  EXPECT_FALSE(host.LimitReached) << "the game did not end at the close";
  int32_t phasers = 0;
  bool scored = false;
  for (const THostEvent& event : host.Events) {
    if (event.Kind == THostEvent::Sound && event.A == sePhaser) ++phasers;
    // A shot shows player 1's score again (a point less, unless it is 0).
    if (event.Kind == THostEvent::ScoreText && event.A == 1 && event.T >= 2100) scored = true;
  }
  EXPECT_TRUE(scored) << "the fire key " << settings.Controls.FireKey << " fired no shot";
  EXPECT_EQ(phasers > 0, settings.Sound.Switches.PhaserSounds);
}

// The saved file's [General] section holds every one of the 46 names, each
// once in one spelling: no junk key was merged in beside a real one.
void ExpectEachNameOnce(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::map<QString, int32_t> seen;
  bool general = false;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith('[')) general = line.trimmed() == "[General]";
    const qsizetype equals = line.indexOf('=');
    if (general && equals > 0) ++seen[QString::fromUtf8(line.left(equals)).trimmed().toLower()];
  }
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name.toStdString() << " is stored " << count << " times";
  std::vector<QString> names;
  for (const char* name : StoreNames) names.push_back(QString::fromLatin1(name).toLower());
  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    for (const char* field : {"score", "round", "name"}) names.push_back(field + QString::number(row));
  }
  for (const QString& name : names) EXPECT_EQ(seen.count(name), 1u) << name.toStdString() << " is missing";
}

enum class TObstacle { None, FifoForFile, FolderForFile, LinkLoopForFile, DanglingLinkForFile,
                       FifoForLock, FolderForLock, DanglingLinkForLock };

struct TFuzzCase {
  std::string What;
  QByteArray Contents;
  TObstacle Obstacle = TObstacle::None;
  std::optional<TStoreStatus> Opens;  // how the store must open, where that is known
};

std::vector<TFuzzCase> Cases(uint32_t seed) {
  std::vector<TFuzzCase> cases;
  for (int32_t n = 0; n < MutatedFiles; ++n) {
    TRandom random(seed + static_cast<uint32_t>(n));
    TFuzzCase fuzz{"file " + std::to_string(n) + ":", SoundStore(random), TObstacle::None, {}};
    const int32_t damages = 1 + random.Below(3);
    for (int32_t d = 0; d < damages; ++d) fuzz.What += " " + Mutate(random, fuzz.Contents) + ";";
    cases.push_back(std::move(fuzz));
  }
  TRandom random(seed);
  const std::pair<TObstacle, const char*> obstacles[] = {
      {TObstacle::FifoForFile, "a FIFO in place of the file"},
      {TObstacle::FolderForFile, "a folder in place of the file"},
      {TObstacle::LinkLoopForFile, "a link to itself in place of the file"},
      {TObstacle::DanglingLinkForFile, "a dangling link in place of the file"},
      {TObstacle::FifoForLock, "a FIFO in place of the lock"},
      {TObstacle::FolderForLock, "a folder in place of the lock"},
      {TObstacle::DanglingLinkForLock, "a dangling link in place of the lock"}};
  for (const auto& [obstacle, what] : obstacles)
    cases.push_back({what, SoundStore(random), obstacle, {}});
  for (int32_t n = 0; n < 8; ++n) {
    cases.push_back({"control characters in every value " + std::to_string(n),
                     WithControlCharacters(random, SoundStore(random), 1), TObstacle::None,
                     TStoreStatus::Ok});
  }
  for (int32_t n = 0; n < 6; ++n) {
    cases.push_back({"values near and over the size limits " + std::to_string(n),
                     WithLargeValues(random, SoundStore(random)), TObstacle::None,
                     TStoreStatus::CopiedAside});
  }
  return cases;
}

bool FileBlocked(TObstacle obstacle) {
  return obstacle == TObstacle::FifoForFile || obstacle == TObstacle::FolderForFile ||
         obstacle == TObstacle::LinkLoopForFile;
}
bool LockBlocked(TObstacle obstacle) {
  return obstacle == TObstacle::FifoForLock || obstacle == TObstacle::FolderForLock ||
         obstacle == TObstacle::DanglingLinkForLock;
}

class StoreFuzzTest : public StoreFixture {
 protected:
  // One case in a folder of its own: load, play, save, load again.
  void Run(const TFuzzCase& fuzz, int32_t index, uint32_t seed) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + fuzz.What);
    const QString home = Home.filePath(QStringLiteral("case%1").arg(index));
    const QString folder = home + QStringLiteral("/Quillfen");
    const QString file = folder + QStringLiteral("/Pebblon.conf");
    const QByteArray filePath = QFile::encodeName(file);
    const QByteArray lockPath = filePath + ".lock";
    ASSERT_TRUE(QDir().mkpath(folder));
    qputenv("XDG_CONFIG_HOME", home.toUtf8());
    switch (fuzz.Obstacle) {
      case TObstacle::FifoForFile: ASSERT_EQ(mkfifo(filePath.constData(), 0600), 0); break;
      case TObstacle::FolderForFile: ASSERT_TRUE(QDir().mkpath(file)); break;
      case TObstacle::LinkLoopForFile: ASSERT_EQ(symlink(filePath.constData(), filePath.constData()), 0); break;
      case TObstacle::DanglingLinkForFile:
        ASSERT_EQ(symlink((filePath + ".gone").constData(), filePath.constData()), 0);
        break;
      default: {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(fuzz.Contents), fuzz.Contents.size());
        break;
      }
    }
    switch (fuzz.Obstacle) {
      case TObstacle::FifoForLock: ASSERT_EQ(mkfifo(lockPath.constData(), 0600), 0); break;
      case TObstacle::FolderForLock: ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(lockPath))); break;
      case TObstacle::DanglingLinkForLock:
        ASSERT_EQ(symlink("/nonexistent/lock", lockPath.constData()), 0);
        break;
      default: break;
    }

    TSettings settings;
    bool saved = false;
    {
      TStore store;
      if (fuzz.Opens) {
        EXPECT_EQ(store.Status(), *fuzz.Opens) << store.Problem();
      }
      LoadSettings(settings, store, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
      ExpectUsable(settings);
      ExpectAGamePlays(settings, static_cast<uint32_t>(index));
      settings.HighScores[0] = {4321, 5, "Fuzz"};  // something this run changed
      saved = SaveSettings(settings, store);
    }
    EXPECT_EQ(saved, !FileBlocked(fuzz.Obstacle) && !LockBlocked(fuzz.Obstacle));

    TStore again;
    if (FileBlocked(fuzz.Obstacle)) {
      // Nothing was written over what is in the file's place.
      EXPECT_EQ(again.Status(), TStoreStatus::ReadFailed);
      struct stat info {};
      ASSERT_EQ(lstat(filePath.constData(), &info), 0);
      EXPECT_FALSE(S_ISREG(info.st_mode));
      return;
    }
    if (!saved) return;  // the lock was in the way: the store is as it was
    // The store the game wrote is one it reads back whole: all 46 values.
    EXPECT_EQ(again.Status(), TStoreStatus::Ok) << again.Problem();
    ExpectEachNameOnce(file);
    TSettings loaded;
    LoadSettings(loaded, again, DesignedWidth, DesignedHeight, LargestWidth, LargestHeight);
    ExpectSameSettings(loaded, settings);
  }
};

TEST_F(StoreFuzzTest, EveryDamagedStoreGivesAPlayableGameAndASoundSave) {
  const uint32_t seed = Seed();
  const std::vector<TFuzzCase> cases = Cases(seed);
  for (size_t i = 0; i < cases.size(); ++i) {
    const TFuzzCase& fuzz = cases[i];
    // A case that blocks (a pipe opened for reading, a lock waited for)
    // would stop the whole run: it gets a time limit, and ends the run.
    FinishOrEnd(60, "seed " + std::to_string(seed) + ", " + fuzz.What + ": loading or saving",
                [&] { Run(fuzz, static_cast<int32_t>(i), seed); });
    if (HasFailure()) {
      std::fprintf(stderr, "first failing case: seed %u, %s\n", seed, fuzz.What.c_str());
      return;
    }
  }
}

}  // namespace
}  // namespace pebblon::test
