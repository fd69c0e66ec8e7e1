// game_marker_test.cpp -- the running game's presence marker: held while the
// game lives, gone however it ends, kept apart per store.
#include "game_marker.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <signal.h>

namespace pebblon {
namespace {

// A game holding the marker of store in a process of its own.
class TProbe {
 public:
  explicit TProbe(const QString& store) {
    Process.start(QStringLiteral(MARKER_PROBE), {store});
    EXPECT_TRUE(Process.waitForReadyRead(5000));
    Said = Process.readLine().trimmed();
  }
  ~TProbe() {
    if (Process.state() != QProcess::NotRunning) {
      Process.kill();
      Process.waitForFinished(5000);
    }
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

  QByteArray Said;

 private:
  QProcess Process;
};

class GameMarkerTest : public ::testing::Test {
 protected:
  QTemporaryDir Config;
  QString Store = Config.filePath(QStringLiteral("Quillfen/Pebblon.conf"));
  QString OtherStore = Config.filePath(QStringLiteral("other/Quillfen/Pebblon.conf"));
};

TEST_F(GameMarkerTest, NobodyHasRunOnThisStore) {
  EXPECT_FALSE(QFile::exists(TGameMarker::MarkerPath(Store)));
  EXPECT_FALSE(TGameMarker::GameRunning(Store));
}

TEST_F(GameMarkerTest, HeldWhileTheGameLivesGoneAfterKill9) {
  TProbe game(Store);
  ASSERT_EQ(game.Said, "held");
  EXPECT_TRUE(TGameMarker::GameRunning(Store));
  // A game with its own store cannot write this one back.
  EXPECT_FALSE(TGameMarker::GameRunning(OtherStore));
  // The same store named another way is the same store.
  EXPECT_TRUE(TGameMarker::GameRunning(Config.path() + QStringLiteral("/Quillfen/./Pebblon.conf")));
  game.Kill();
  EXPECT_FALSE(TGameMarker::GameRunning(Store));
}

TEST_F(GameMarkerTest, GoneAfterAnOrdinaryEndAndTakenAgainByTheNextGame) {
  {
    TProbe game(Store);
    ASSERT_EQ(game.Said, "held");
    game.End();
  }
  EXPECT_FALSE(TGameMarker::GameRunning(Store));
  TProbe next(Store);
  ASSERT_EQ(next.Said, "held");
  EXPECT_TRUE(TGameMarker::GameRunning(Store));
}

TEST_F(GameMarkerTest, TwoGamesOnOneStoreBothHoldIt) {
  TProbe first(Store);
  TProbe second(Store);
  ASSERT_EQ(first.Said, "held");
  ASSERT_EQ(second.Said, "held");
  first.Kill();
  EXPECT_TRUE(TGameMarker::GameRunning(Store));
  second.Kill();
  EXPECT_FALSE(TGameMarker::GameRunning(Store));
}

TEST_F(GameMarkerTest, HeldInThisProcessToo) {
  // The lock belongs to the open file, so even a look from the holder's own
  // process sees it (the game and a check in it never disagree).
  auto marker = std::make_unique<TGameMarker>(Store);
  ASSERT_TRUE(marker->Held());
  EXPECT_TRUE(TGameMarker::GameRunning(Store));
  marker.reset();
  EXPECT_FALSE(TGameMarker::GameRunning(Store));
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
  // Private folders for the store and the markers, set before Qt reads them.
  QTemporaryDir config;
  QTemporaryDir runtime;
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
