// store_kill_test.cpp -- a process killed (SIGKILL) while it saves never
// leaves a truncated or half-written store, nor a lock that blocks the next save.
#include "numbered_settings.h"
#include "registry.h"
#include "settings_store.h"
#include "store_fixture.h"

#include <QDir>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace pebblon::test {
namespace {

// Starts the saving loop on this test's store, waits for its first complete
// save, lets it run for delayUs more and kills it.
void RunAndKill(const QString& home, useconds_t delayUs) {
  const std::string helper = STORE_SAVE_LOOP;
  const std::string homeVar = "XDG_CONFIG_HOME=" + home.toStdString();
  char* const argv[] = {const_cast<char*>(helper.c_str()), nullptr};
  char* const envp[] = {const_cast<char*>(homeVar.c_str()), nullptr};
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execve(helper.c_str(), argv, envp);
    _exit(127);
  }
  close(pipeFds[1]);
  char line[6] = {};
  const ssize_t got = read(pipeFds[0], line, sizeof line);
  close(pipeFds[0]);
  if (got == sizeof line) usleep(delayUs);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof line)) << "the saving loop never saved";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the saving loop stopped by itself";
}

using StoreKillTest = StoreFixture;

TEST_F(StoreKillTest, AKilledSaveLeavesOneWholeStore) {
  std::mt19937 random(20261215);
  constexpr int Kills = 30;
  int locksLeft = 0;
  int otherFilesLeft = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    RunAndKill(Home.path(), static_cast<useconds_t>(random() % 20000));
    if (HasFatalFailure()) return;

    const QStringList left = QDir(FolderPath()).entryList(QDir::Files | QDir::Hidden);
    locksLeft += left.contains(QStringLiteral("Pebblon.conf.lock")) ? 1 : 0;
    otherFilesLeft += static_cast<int>(left.size()) - 1 -
                      (left.contains(QStringLiteral("Pebblon.conf.lock")) ? 1 : 0);

    // Complete: all 46 names are there, and the file parses.
    ASSERT_EQ(RawValues().size(), 46u) << "after kill " << kill;
    ForgetCachedCopy();
    TSettings loaded;
    {
      TStore store;
      ASSERT_EQ(store.Status(), TStoreStatus::Ok) << "after kill " << kill;
      LoadSettings(loaded, store, 1, 1, 1 << 20, 1 << 20);
      // Whole: every value comes from one and the same save.
      const TSettings expected = NumberedSettings(loaded.Window.SavedWidth);
      EXPECT_EQ(loaded.HighScores, expected.HighScores) << "after kill " << kill;
      EXPECT_EQ(loaded.Controls.HyperSpaceKey, expected.Controls.HyperSpaceKey);
      EXPECT_EQ(loaded.Window.SavedHeight, expected.Window.SavedHeight);
      // A lock left by the killed process must not stop the next save.
      EXPECT_TRUE(SaveSettings(NumberedSettings(0), store)) << "after kill " << kill;
    }
  }
  std::printf("%d kills: %d left a lock file, %d left another file beside the store\n", Kills,
              locksLeft, otherFilesLeft);
  // A lock left behind shows the kill came while the victim was writing.
  EXPECT_GT(locksLeft, 0) << "no kill came during a save; the test proved nothing";
}

}  // namespace
}  // namespace pebblon::test
