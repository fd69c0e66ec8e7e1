// instance_guard_test.cpp -- who runs first, the raise request, stale locks,
// other users, and nothing in the lock's place or folder that could block or
// misplace it.
#include "instance_guard.h"
#include "planted_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// Locks path as a first instance does, without listening: the descriptor, or -1.
int LockLikeAFirstInstance(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// The guard probe (a second program start) with this process's environment;
// its exit code, or -1 when it did not end within 5 s.
int ProbeStart(const QString& key, QByteArray* said = nullptr) {
  QProcess probe;
  probe.start(QStringLiteral(PEBBLON_GUARD_PROBE), {key});
  if (!probe.waitForFinished(5000)) {
    probe.kill();
    probe.waitForFinished(5000);
    return -1;
  }
  if (said != nullptr) *said = probe.readAllStandardOutput();
  return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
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
  const int ending = LockLikeAFirstInstance(next.LockFilePath());
  ASSERT_GE(ending, 0);
  std::thread release([ending] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(ending);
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
  const QByteArray path = QFile::encodeName(guard.LockFilePath());
  const pid_t killed = fork();
  if (killed == 0) {
    // Only system calls after fork: take the lock as a first instance, then die by kill -9.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) _exit(1);
    ::kill(::getpid(), SIGKILL);
    _exit(2);
  }
  ASSERT_GT(killed, 0);
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the killed process never held the lock";
  ASSERT_TRUE(QFileInfo::exists(guard.LockFilePath()));

  EXPECT_TRUE(guard.Claim());
  EXPECT_TRUE(guard.Problem().isEmpty()) << guard.Problem().toStdString();
  TInstanceGuard second(key);
  EXPECT_FALSE(second.Claim());  // and it now really holds the lock
}

// Anything but a regular file at the lock's path: the start neither waits
// nor follows it, runs (unguarded, saying why), and leaves it alone.
TEST(InstanceGuardTest, SomethingElseInTheLocksPlace) {
  const QString key = UniqueKey("Planted");
  const QString lock = TInstanceGuard(key).LockFilePath();
  QTemporaryDir other;
  const QString elsewhere = other.filePath(QStringLiteral("elsewhere"));
  for (const test::TPlanted& c : test::ThingsInThePlaceOf(lock, elsewhere)) {
    SCOPED_TRACE(c.Name);
    c.Make();
    QByteArray said;
    EXPECT_EQ(ProbeStart(key, &said), 1) << "the start did not run as first within 5 s";
    EXPECT_TRUE(said.contains("problem: " + QFile::encodeName(lock))) << said.toStdString();
    EXPECT_TRUE(c.LeftAlone());
    test::RemovePlanted(lock, elsewhere);
  }
}

// Sets environment variables for one scope; restores them after.
class TEnvironment {
 public:
  ~TEnvironment() {
    for (auto it = Saved.rbegin(); it != Saved.rend(); ++it) {
      if (it->second.isNull())
        qunsetenv(it->first);
      else
        qputenv(it->first, it->second);
    }
  }
  void Set(const char* name, const QString& value) {
    Saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, QFile::encodeName(value));
  }

 private:
  std::vector<std::pair<const char*, QByteArray>> Saved;
};

// The lock never lies where another user could plant something in its place
// (a pipe that blocks the start for ever, a lock of their own); the game's
// starts still find each other there.
TEST(InstanceGuardTest, NeverInAFolderOtherUsersMayWrite) {
  const bool root = ::geteuid() == 0;
  const QString user = QString::fromLocal8Bit(getpwuid(::geteuid())->pw_name);
  const QString key = UniqueKey("Shared");
  const QString lockName = QFileInfo(TInstanceGuard(key).LockFilePath()).fileName();
  const auto byNobody = [](const QString& path) {
    return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
  };
  const struct {
    const char* Name;
    bool NeedsRoot;
    // Given the shared temporary folder and a spare folder, sets XDG_RUNTIME_DIR.
    std::function<bool(TEnvironment&, const QString&, const QString&)> Make;
  } cases[] = {
      {"no runtime folder, and the one in TMPDIR belongs to another user", true,
       [&](TEnvironment& env, const QString& tmp, const QString&) {
         env.Set("XDG_RUNTIME_DIR", QString());
         const QString runtime = tmp + QStringLiteral("/runtime-") + user;
         // Where the lock would lie if $TMPDIR itself held it.
         const QByteArray pipe = QFile::encodeName(tmp + QStringLiteral("/") + lockName);
         return QDir().mkdir(runtime) && byNobody(runtime) &&
                ::mkfifo(pipe.constData(), 0666) == 0 && byNobody(QFile::decodeName(pipe));
       }},
      {"a runtime folder of another user", true,
       [&](TEnvironment& env, const QString&, const QString& spare) {
         env.Set("XDG_RUNTIME_DIR", spare);
         return ::chmod(QFile::encodeName(spare).constData(), 0700) == 0 && byNobody(spare);
       }},
      {"a runtime folder all may write to", false,
       [&](TEnvironment& env, const QString&, const QString& spare) {
         env.Set("XDG_RUNTIME_DIR", spare);
         return ::chmod(QFile::encodeName(spare).constData(), 0777) == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsRoot && !root) continue;
    QTemporaryDir tmp;
    QTemporaryDir spare;
    QTemporaryDir cache;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    TEnvironment env;
    env.Set("TMPDIR", tmp.path());
    env.Set("XDG_CACHE_HOME", cache.path());
    ASSERT_TRUE(c.Make(env, tmp.path(), spare.path()));

    TInstanceGuard first(key);
    ASSERT_TRUE(first.Claim());
    EXPECT_TRUE(first.Problem().isEmpty()) << first.Problem().toStdString();
    struct stat folder {};
    ASSERT_EQ(::lstat(QFile::encodeName(first.LockFolder()).constData(), &folder), 0)
        << first.LockFolder().toStdString();
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_uid, ::geteuid());
    EXPECT_EQ(folder.st_mode & 022, 0u) << first.LockFolder().toStdString();
    EXPECT_NE(QDir(first.LockFolder()).canonicalPath(), QDir(tmp.path()).canonicalPath());
    // A second start under the same rules finds the first.
    EXPECT_EQ(ProbeStart(key), 0);
    EXPECT_TRUE(RaisedSoon(first));
  }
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
