// instance_guard_test.cpp -- who runs first, the raise request, stale locks, other users.
#include "instance_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pebblon {
namespace {

// A key no other test process uses at the same time.
QString UniqueKey(const char* name) {
  return QStringLiteral("Pebtest%1%2").arg(name).arg(getpid());
}

// Runs the event loop for ms, counting RaiseRequested.
int RaisesWithin(TInstanceGuard& guard, int ms) {
  int raises = 0;
  const auto connection = QObject::connect(&guard, &TInstanceGuard::RaiseRequested, [&] { ++raises; });
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(connection);
  return raises;
}

// Waits up to 5 s for the first RaiseRequested.
bool RaisedSoon(TInstanceGuard& guard) {
  QEventLoop loop;
  bool raised = false;
  QObject::connect(&guard, &TInstanceGuard::RaiseRequested, &loop, [&] {
    raised = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  return raised;
}

TEST(InstanceGuardKeyTest, DerivedFromTheProgramFileAsOnWindows) {
  const struct {
    const char* Path;
    const char* Key;
  } cases[] = {
      {"/usr/games/pebblon", "pebblon"},
      {"/opt/Quillfen/PEBBLON.EXE", "Pebblon"},
      {"build/release/presentation/Pebblon", "Pebblon"},
      {"pebblon.tar.gz", "pebblon"},
      {"/home/ann/bin/MyPebblon.v2", "Mypebblon"},
      {"/home/ann/bin/ÄBLE", "Äble"},
      {"/home/ann/bin/.hidden", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TInstanceGuard::KeyForProgram(QString::fromUtf8(c.Path)), QString::fromUtf8(c.Key))
        << c.Path;
}

// Games with runtime folders of their own (other sessions, parallel tests)
// neither block nor raise each other.
TEST(InstanceGuardTest, AnotherRuntimeFolderIsAnotherScope) {
  const QString key = UniqueKey("Scope");
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  const QString other = QDir::tempPath() + QStringLiteral("/pebblon-scope-%1").arg(getpid());
  ASSERT_TRUE(QDir().mkpath(other));
  QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  TInstanceGuard first(key);
  ASSERT_TRUE(first.Claim());
  qputenv("XDG_RUNTIME_DIR", other.toUtf8());
  {
    TInstanceGuard elsewhere(key);
    EXPECT_NE(elsewhere.ServerName(), first.ServerName());
    EXPECT_TRUE(elsewhere.Claim());
    EXPECT_EQ(RaisesWithin(first, 200), 0);
  }
  qputenv("XDG_RUNTIME_DIR", saved);
  QDir(other).removeRecursively();
}

TEST(InstanceGuardTest, SecondStartRaisesTheFirst) {
  const QString key = UniqueKey("Second");
  TInstanceGuard first(key);
  ASSERT_TRUE(first.Claim());
  TInstanceGuard second(key);
  EXPECT_FALSE(second.Claim());
  EXPECT_TRUE(RaisedSoon(first));
  EXPECT_EQ(RaisesWithin(first, 100), 0);  // one start, one raise
}

TEST(InstanceGuardTest, SecondStartInAnotherProcess) {
  // The real case: a program started again while the first runs.
  const QString key = UniqueKey("Process");
  TInstanceGuard first(key);
  ASSERT_TRUE(first.Claim());
  QProcess second;
  second.start(QStringLiteral(PEBBLON_GUARD_PROBE), {key});
  EXPECT_TRUE(RaisedSoon(first));
  // The loop that waited for the raise may already have seen it end.
  ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(5000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << "the second process thought it was first";
}

TEST(InstanceGuardTest, AProcessStartedAloneIsFirst) {
  QProcess alone;
  alone.start(QStringLiteral(PEBBLON_GUARD_PROBE), {UniqueKey("Alone")});
  ASSERT_TRUE(alone.waitForFinished(5000));
  EXPECT_EQ(alone.exitCode(), 1);
}

TEST(InstanceGuardTest, OtherKeysDoNotMeet) {
  TInstanceGuard pebblon(UniqueKey("One"));
  TInstanceGuard other(UniqueKey("Two"));
  EXPECT_TRUE(pebblon.Claim());
  EXPECT_TRUE(other.Claim());
}

TEST(InstanceGuardTest, TheNextStartAfterTheFirstEndedIsFirst) {
  const QString key = UniqueKey("Next");
  {
    TInstanceGuard first(key);
    ASSERT_TRUE(first.Claim());
  }
  TInstanceGuard next(key);
  EXPECT_TRUE(next.Claim());
  TInstanceGuard third(key);
  EXPECT_FALSE(third.Claim());
  EXPECT_TRUE(RaisedSoon(next));  // the new first listens
}

TEST(InstanceGuardTest, AStartWhileTheFirstIsEndingIsNotLost) {
  // The first instance stops listening just before it lets the lock go: a
  // start in that moment finds the lock held and nobody to raise. It must run
  // once the lock is free, not exit as if it had raised someone.
  const QString key = UniqueKey("Ending");
  TInstanceGuard next(key);
  QLockFile ending(next.LockFilePath());
  ASSERT_TRUE(ending.tryLock(0));
  std::thread release([&ending] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ending.unlock();
  });
  const bool claimed = next.Claim();
  release.join();
  EXPECT_TRUE(claimed);
  TInstanceGuard third(key);
  EXPECT_FALSE(third.Claim());
  EXPECT_TRUE(RaisedSoon(next));  // it holds the lock and listens
}

TEST(InstanceGuardTest, ALockLeftByAKilledProcessDoesNotBlock) {
  const QString key = UniqueKey("Stale");
  TInstanceGuard guard(key);
  // A real lock file's contents, with the PID of a process that has ended.
  QByteArray contents;
  {
    QLockFile lock(guard.LockFilePath());
    ASSERT_TRUE(lock.tryLock(0));
    QFile file(guard.LockFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    contents = file.readAll();
  }
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  contents = QByteArray::number(gone) + contents.mid(contents.indexOf('\n'));
  QFile file(guard.LockFilePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(contents);
  file.close();

  EXPECT_TRUE(guard.Claim());
  TInstanceGuard second(key);
  EXPECT_FALSE(second.Claim());  // and it now really holds the lock
}

TEST(InstanceGuardTest, AnythingButTheRaiseRequestIsIgnored) {
  const QString key = UniqueKey("Junk");
  TInstanceGuard first(key);
  ASSERT_TRUE(first.Claim());
  const QByteArray junk[] = {"hello", "rais", "raise\n", "raised", "RAISE", "xraise",
                             QByteArray(70000, 'r')};
  for (const QByteArray& message : junk) {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(first.ServerName());
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(message);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    EXPECT_EQ(RaisesWithin(first, 100), 0) << message.left(20).toStdString();
  }
  // Still listening for the real thing.
  TInstanceGuard second(key);
  EXPECT_FALSE(second.Claim());
  EXPECT_TRUE(RaisedSoon(first));
}

TEST(InstanceGuardTest, AnotherUserCannotRaiseIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TInstanceGuard first(UniqueKey("User"));
  ASSERT_TRUE(first.Claim());
  const QByteArray name = first.ServerName().toUtf8();
  const pid_t child = fork();
  if (child == 0) {
    // Only system calls after fork: connect as "nobody" and send the request.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), name.size());  // abstract: leading NUL
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) _exit(3);
    const char request[] = "raise";
    if (write(fd, request, sizeof request - 1) != sizeof request - 1) _exit(4);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user's request never reached the socket";
  EXPECT_EQ(RaisesWithin(first, 200), 0);
}

}  // namespace
}  // namespace pebblon
