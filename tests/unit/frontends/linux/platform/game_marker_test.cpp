// game_marker_test.cpp -- the running game's presence marker: held while the
// game lives, gone however it ends, kept apart per store, found by the
// store's real path, never fooled or blocked by what sits in its place, and
// clearscores' hold that no game start slips through.
#include "game_marker.h"
#include "planted_files.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pebblon {
namespace {

// One side of the marker in a process of its own (see marker_probe.cpp).
class TProbe {
 public:
  TProbe(const char* mode, const QString& store,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    Process.setProcessEnvironment(environment);
    Process.start(QStringLiteral(MARKER_PROBE), {QString::fromLatin1(mode), store});
  }
  ~TProbe() {
    if (Process.state() != QProcess::NotRunning) {
      Process.kill();
      Process.waitForFinished(5000);
    }
  }
  // The probe's one line, waiting up to ms for it; empty when none came.
  QByteArray Said(int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!Process.canReadLine() && !deadline.hasExpired() &&
           Process.state() != QProcess::NotRunning) {
      Process.waitForReadyRead(10);
    }
    return Process.canReadLine() ? Process.readLine().trimmed() : QByteArray();
  }
  // kill -9, and wait until the process is gone.
  void Kill() {
    ::kill(static_cast<pid_t>(Process.processId()), SIGKILL);
    EXPECT_TRUE(Process.waitForFinished(5000));
  }
  // An ordinary end.
  void End() {
    Process.closeWriteChannel();
    EXPECT_TRUE(Process.waitForFinished(5000));
    EXPECT_EQ(Process.exitCode(), 0);
  }

 private:
  QProcess Process;
};

// The look from another process: a look that blocks fails the test instead of hanging it.
QByteArray LookElsewhere(const QString& store) {
  TProbe look("look", store);
  return look.Said();
}

class GameMarkerTest : public ::testing::Test {
 protected:
  QString Path(const char* relative) const { return Config.filePath(QString::fromUtf8(relative)); }

  QTemporaryDir Config;
  QString Store = Path("Quillfen/Pebblon.conf");
  QString OtherStore = Path("other/Quillfen/Pebblon.conf");
};

TEST_F(GameMarkerTest, NobodyHasRunOnThisStore) {
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::NoGame);
  // A look makes nothing, not even the store's folder.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(Store).path()));
}

TEST_F(GameMarkerTest, HeldWhileTheGameLivesGoneAfterKill9) {
  TProbe game("game", Store);
  ASSERT_EQ(game.Said(), "held");
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::Running);
  // A game with its own store cannot write this one back.
  EXPECT_EQ(TGameMarker::LookForGame(OtherStore).Presence, TGamePresence::NoGame);
  game.Kill();
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::NoGame);
}

TEST_F(GameMarkerTest, GoneAfterAnOrdinaryEndAndTakenAgainByTheNextGame) {
  {
    TProbe game("game", Store);
    ASSERT_EQ(game.Said(), "held");
    game.End();
  }
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::NoGame);
  TProbe next("game", Store);
  ASSERT_EQ(next.Said(), "held");
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::Running);
}

TEST_F(GameMarkerTest, TwoGamesOnOneStoreBothHoldIt) {
  TProbe first("game", Store);
  TProbe second("game", Store);
  ASSERT_EQ(first.Said(), "held");
  ASSERT_EQ(second.Said(), "held");
  first.Kill();
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::Running);
  second.Kill();
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::NoGame);
}

TEST_F(GameMarkerTest, HeldInThisProcessToo) {
  // The lock belongs to the open file, so even a look from the holder's own
  // process sees it (the game and a check in it never disagree).
  auto marker = std::make_unique<TGameMarker>(Store);
  ASSERT_TRUE(marker->Held()) << marker->Problem().toStdString();
  EXPECT_TRUE(marker->Problem().isEmpty());
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::Running);
  marker.reset();
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::NoGame);
}

// The game and clearscores reach one store file by different paths: they
// must meet at one marker.
TEST_F(GameMarkerTest, TheSameStoreReachedAnotherWayFindsTheGame) {
  const struct {
    const char* Name;
    std::function<void(const QTemporaryDir&)> Make;
    const char* GameStore;
    const char* LookStore;
  } cases[] = {
      {"a folder behind a link",
       [](const QTemporaryDir& c) {
         QDir().mkpath(c.filePath("real/Quillfen"));
         QFile::link(c.filePath("real"), c.filePath("link"));
       },
       "real/Quillfen/Pebblon.conf", "link/Quillfen/Pebblon.conf"},
      {"a settings folder that is a link to one not made yet",
       [](const QTemporaryDir& c) {
         QDir().mkpath(c.filePath("a"));
         QDir().mkpath(c.filePath("b"));
         QFile::link(c.filePath("b/Quillfen"), c.filePath("a/Quillfen"));
       },
       "a/Quillfen/Pebblon.conf", "b/Quillfen/Pebblon.conf"},
      {"a store that is a link to another store",
       [](const QTemporaryDir& c) {
         QDir().mkpath(c.filePath("a/Quillfen"));
         QDir().mkpath(c.filePath("b/Quillfen"));
         QFile file(c.filePath("b/Quillfen/Pebblon.conf"));
         file.open(QIODevice::WriteOnly);
         QFile::link(c.filePath("b/Quillfen/Pebblon.conf"), c.filePath("a/Quillfen/Pebblon.conf"));
       },
       "a/Quillfen/Pebblon.conf", "b/Quillfen/Pebblon.conf"},
      {"a store that is a link to a file not written yet",
       [](const QTemporaryDir& c) {
         QDir().mkpath(c.filePath("a/Quillfen"));
         QDir().mkpath(c.filePath("b/Quillfen"));
         QFile::link(c.filePath("b/Quillfen/Pebblon.conf"), c.filePath("a/Quillfen/Pebblon.conf"));
       },
       "a/Quillfen/Pebblon.conf", "b/Quillfen/Pebblon.conf"},
      {"dots in the path", [](const QTemporaryDir& c) { QDir().mkpath(c.filePath("x")); },
       "Quillfen/Pebblon.conf", "x/../Quillfen/./Pebblon.conf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir config;
    c.Make(config);
    const QString gameStore = config.filePath(QString::fromLatin1(c.GameStore));
    const QString lookStore = config.filePath(QString::fromLatin1(c.LookStore));
    EXPECT_EQ(TGameMarker::MarkerPath(lookStore), TGameMarker::MarkerPath(gameStore));
    TProbe game("game", gameStore);
    ASSERT_EQ(game.Said(), "held");
    EXPECT_EQ(TGameMarker::LookForGame(lookStore).Presence, TGamePresence::Running);
    game.Kill();
    EXPECT_EQ(TGameMarker::LookForGame(lookStore).Presence, TGamePresence::NoGame);
  }
}

TEST_F(GameMarkerTest, AGameWithAnotherRuntimeFolderIsFound) {
  QTemporaryDir runtime;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  TProbe game("game", Store, environment);
  ASSERT_EQ(game.Said(), "held");
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::Running);
}

// Anything but a regular file at the marker's path: the game plays on
// without a marker and says why; clearscores cannot tell, and says so;
// neither waits, and neither touches what is there.
TEST_F(GameMarkerTest, SomethingElseInTheMarkersPlace) {
  const QString marker = TGameMarker::MarkerPath(Store);
  const QString elsewhere = Path("elsewhere");
  for (const test::TPlanted& c : test::ThingsInThePlaceOf(marker, elsewhere)) {
    SCOPED_TRACE(c.Name);
    QDir().mkpath(QFileInfo(Store).path());
    c.Make();
    {
      TProbe game("game", Store);
      const QByteArray said = game.Said();
      EXPECT_TRUE(said.startsWith("unheld: ")) << said.toStdString();
      EXPECT_TRUE(said.contains(QFile::encodeName(marker))) << said.toStdString();
      const QByteArray look = LookElsewhere(Store);
      EXPECT_TRUE(look.startsWith("unknown: ") && look.contains(QFile::encodeName(marker)))
          << look.toStdString();
      TProbe clear("clear", Store);
      EXPECT_TRUE(clear.Said().startsWith("unknown: "));
    }
    EXPECT_TRUE(c.LeftAlone());
    test::RemovePlanted(marker, elsewhere);
  }
}

// A marker folder that other users may write to: they could plant there
// whatever keeps the game from marking itself or fools the look.
TEST_F(GameMarkerTest, NoMarkerWhereOtherUsersMayWrite) {
  const QString folder = QFileInfo(Store).path();
  const bool root = ::geteuid() == 0;
  const struct {
    const char* Name;
    bool NeedsRoot;
    mode_t Mode;
    uid_t Owner;
    gid_t Group;
    bool Private;
  } cases[] = {
      {"writable by all", false, 0777, ::geteuid(), ::getegid(), false},
      {"writable by the user's own group", false, 0775, ::geteuid(), ::getegid(), true},
      {"writable by another group", true, 0775, ::geteuid(), 65534, false},
      {"another user's", true, 0755, 65534, 65534, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsRoot && !root) continue;
    QDir().mkpath(folder);
    const QByteArray name = QFile::encodeName(folder);
    ASSERT_EQ(::chown(name.constData(), c.Owner, c.Group), 0);
    ASSERT_EQ(::chmod(name.constData(), c.Mode), 0);
    {
      TProbe game("game", Store);
      const QByteArray said = game.Said();
      const QByteArray look = LookElsewhere(Store);
      if (c.Private) {
        EXPECT_EQ(said, "held");
        EXPECT_TRUE(look.startsWith("running")) << look.toStdString();
      } else {
        EXPECT_TRUE(said.startsWith("unheld: ") && said.contains(name)) << said.toStdString();
        EXPECT_TRUE(look.startsWith("unknown: ") && look.contains(name)) << look.toStdString();
      }
    }
    QDir(folder).removeRecursively();
  }
}

TEST_F(GameMarkerTest, TheGameMakesTheStoresFolder) {
  TGameMarker marker(Store);
  EXPECT_TRUE(marker.Held()) << marker.Problem().toStdString();
  EXPECT_TRUE(QFileInfo(QFileInfo(Store).path()).isDir());
}

TEST_F(GameMarkerTest, AFileWhereTheStoresFolderShouldBe) {
  // No game can save its store here, so none can undo a clearing.
  QFile blocker(QFileInfo(Store).path());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TGameMarker marker(Store);
  EXPECT_FALSE(marker.Held());
  EXPECT_TRUE(marker.Problem().contains(QFileInfo(Store).path())) << marker.Problem().toStdString();
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::NoGame);
  EXPECT_EQ(TClearingHold(Store).Look().Presence, TGamePresence::NoGame);
}

TEST_F(GameMarkerTest, TheClearingHoldSeesARunningGame) {
  TProbe game("game", Store);
  ASSERT_EQ(game.Said(), "held");
  EXPECT_EQ(TClearingHold(Store).Look().Presence, TGamePresence::Running);
  // And the game still holds its marker.
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::Running);
}

TEST_F(GameMarkerTest, AGameStartingDuringTheClearingWaitsForItsEnd) {
  auto hold = std::make_unique<TClearingHold>(Store);
  ASSERT_EQ(hold->Look().Presence, TGamePresence::NoGame);
  TProbe game("game", Store);
  // While the hold lasts the game has no marker yet (and has not loaded the table).
  EXPECT_EQ(game.Said(300), "");
  hold.reset();
  EXPECT_EQ(game.Said(), "held");
  EXPECT_EQ(TGameMarker::LookForGame(Store).Presence, TGamePresence::Running);
}

TEST_F(GameMarkerTest, AGameStartsEvenWhenTheHoldIsNeverLetGo) {
  // Another program that keeps the marker locked cannot stop the game.
  const TClearingHold hold(Store);
  ASSERT_EQ(hold.Look().Presence, TGamePresence::NoGame);
  TProbe game("game", Store);
  const QByteArray said = game.Said(TGameMarker::ClearingPatienceMs + 5000);
  EXPECT_TRUE(said.startsWith("unheld: ") && said.contains("held by another program"))
      << said.toStdString();
}

TEST(StoreLocationTest, FoundWithoutOpeningWhereTheStoreOpens) {
  // XDG_CONFIG_HOME was pointed at a temporary folder before anything ran.
  const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") +
                           QStringLiteral("/Quillfen/Pebblon.conf");
  EXPECT_EQ(TStore::DefaultLocation(), expected);
  TStore store;
  EXPECT_EQ(store.Location(), expected);
  EXPECT_FALSE(QFile::exists(expected));  // looking up the place made nothing
}

}  // namespace
}  // namespace pebblon

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Private folders for the store and the runtime files, set before Qt reads them.
  QTemporaryDir config;
  QTemporaryDir runtime;
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
