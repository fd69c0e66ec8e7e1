// instance_guard.cpp -- a lock on a file in a private folder decides who is
// first; an abstract local socket carries "raise".
//
// The socket is a plain one under a QSocketNotifier: Qt's local sockets
// would bring QtNetwork and its Kerberos and proxy libraries (1.3 MB
// resident, and their loading at every start) for one five-byte message.
#include "instance_guard.h"

#include "lock_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace pebblon {

namespace {

constexpr int ConnectPatienceMs = 1000;

// The runtime folder, when it is the user's own; else pebblon/ in the cache
// folder, made private. Never $TMPDIR itself (which is where Qt's choice
// ends when the runtime folder it would make there belongs to another
// user): anybody may put things there. Empty, with *problem, when neither
// will do.
QString ChooseLockFolder(QString* problem) {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty() && IsPrivateFolder(runtime, problem)) return runtime;
  const QString cache =
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
      QStringLiteral("/pebblon");
  // Made private from the start; an existing one must be private already.
  if (QDir().mkpath(QFileInfo(cache).path()))
    ::mkdir(QFile::encodeName(cache).constData(), S_IRWXU);
  if (IsPrivateFolder(cache, problem)) {
    problem->clear();
    return cache;
  }
  *problem = QStringLiteral("no private folder for the instance lock (%1)").arg(*problem);
  return {};
}

// Abstract sockets have no file permissions: ask the kernel who connected.
bool PeerIsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// The abstract address of `name` (a leading NUL, no file), as Qt's local
// sockets name one; false for a name too long for it.
bool AbstractAddress(const QString& name, sockaddr_un* address, socklen_t* size) {
  const QByteArray bytes = name.toUtf8();
  *address = {};
  address->sun_family = AF_UNIX;
  if (static_cast<size_t>(bytes.size()) + 1 > sizeof address->sun_path) return false;
  std::memcpy(address->sun_path + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
  *size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(bytes.size()));
  return true;
}

}  // namespace

// One connection to the guard's socket: what it sends, up to the close, must
// be the raise request and nothing else.
class TInstanceGuard::TRequest : public QObject {
 public:
  TRequest(int fd, TInstanceGuard* guard) : QObject(guard), Fd(fd), Readable(fd, QSocketNotifier::Read) {
    connect(&Readable, &QSocketNotifier::activated, this, [this, guard] { Take(guard); });
  }
  ~TRequest() override { ::close(Fd); }
  TRequest(const TRequest&) = delete;
  TRequest& operator=(const TRequest&) = delete;

 private:
  void Take(TInstanceGuard* guard) {
    const QByteArray request(RaiseRequest);
    char buffer[sizeof RaiseRequest];
    for (;;) {
      const ssize_t n = ::read(Fd, buffer, static_cast<size_t>(request.size() + 1 - Received.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;  // more later
      if (n > 0) {
        Received.append(buffer, n);
        if (Received.size() <= request.size() && request.startsWith(Received)) continue;
      } else if (n == 0 && Received == request) {
        emit guard->RaiseRequested();
      }
      // The end, an error, or anything else: done with it.
      Readable.setEnabled(false);
      deleteLater();
      return;
    }
  }

  const int Fd;
  QSocketNotifier Readable;
  QByteArray Received;
};

TInstanceGuard::TInstanceGuard(const QString& key, QObject* parent)
    : QObject(parent), Key(key), Folder(ChooseLockFolder(&ProblemText)) {}

TInstanceGuard::~TInstanceGuard() {
  // Connections still open end with the guard (they are its children).
  // Stop listening before the lock goes, so the next first instance can listen.
  Accepting.reset();
  if (ListenFd >= 0) ::close(ListenFd);
  // The file stays: removing it could let two starts lock two different files.
  if (LockFd >= 0) ::close(LockFd);
}

QString TInstanceGuard::KeyForProgram(const QString& programPath) {
  const QString name = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

QString TInstanceGuard::LockFilePath() const {
  // Not the name of the lock file of earlier versions: they would take this
  // file, which names no process, for a live lock and never start again.
  return Folder + QStringLiteral("/%1-%2.instance").arg(Key).arg(getuid());
}

QString TInstanceGuard::ServerName() const {
  // The socket answers for the same games the lock does: one per user and
  // lock folder. Keyed by the user alone, a game of another session (or a
  // test with its own runtime folder) would take this one's raise requests.
  const QByteArray folder =
      QCryptographicHash::hash(Folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("pebblon-instance-%1-%2-%3")
      .arg(getuid())
      .arg(Key, QString::fromLatin1(folder));
}

bool TInstanceGuard::Claim() {
  if (LockFd >= 0) return true;
  // No private folder: this one runs, unguarded.
  if (Folder.isEmpty()) return true;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    switch (TryLock()) {
      case TLockResult::Taken:
        Listen();
        return true;
      case TLockResult::Failed:  // unable to lock at all: this one runs, unguarded
        return true;
      case TLockResult::HeldByAnother:
        break;
    }
    if (NotifyFirstInstance()) return false;
    // Nobody listens: the holder is just starting (it listens right after
    // locking) or just ending (it stops listening before the lock goes).
    // Look again for a while rather than lose this start.
    if (waited.elapsed() >= ConnectPatienceMs) return false;
    QThread::msleep(20);
  }
}

TInstanceGuard::TLockResult TInstanceGuard::TryLock() {
  const int fd = OpenLockFile(LockFilePath(), O_RDWR | O_CREAT, &ProblemText);
  if (fd < 0) return TLockResult::Failed;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // An open-file-description lock: no other open of the file in this process drops it.
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
    LockFd = fd;
    ProblemText.clear();
    return TLockResult::Taken;
  }
  const int error = errno;
  ::close(fd);
  if (error == EAGAIN || error == EACCES) return TLockResult::HeldByAnother;
  ProblemText = QStringLiteral("%1 cannot be locked (%2)")
                    .arg(LockFilePath(), SystemErrorText(error));
  return TLockResult::Failed;
}

void TInstanceGuard::Listen() {
  // Failing to listen only costs the raise on a second start.
  sockaddr_un address{};
  socklen_t size = 0;
  if (!AbstractAddress(ServerName(), &address, &size)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return;
  }
  ListenFd = fd;
  Accepting = std::make_unique<QSocketNotifier>(ListenFd, QSocketNotifier::Read);
  connect(Accepting.get(), &QSocketNotifier::activated, this, &TInstanceGuard::AcceptConnections);
}

void TInstanceGuard::AcceptConnections() {
  for (;;) {
    const int fd = ::accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // none waiting (or no descriptors left: the next call tries again)
    }
    if (!PeerIsSameUser(fd)) {
      ::close(fd);
      continue;
    }
    // The request ends where the sender closes the connection.
    new TRequest(fd, this);
  }
}

bool TInstanceGuard::NotifyFirstInstance() const {
  sockaddr_un address{};
  socklen_t size = 0;
  if (!AbstractAddress(ServerName(), &address, &size)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A listener whose queue is full holds connect and write: never longer than this.
  const timeval patience{ConnectPatienceMs / 1000, (ConnectPatienceMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  int connected = -1;
  do {
    connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size);
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) {
    ::close(fd);
    return false;
  }
  const ssize_t length = sizeof RaiseRequest - 1;
  ssize_t written = 0;
  do {
    // A first instance that is just ending may have closed: no SIGPIPE.
    written = ::send(fd, RaiseRequest, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (written < 0 && errno == EINTR);
  ::close(fd);
  return true;
}

}  // namespace pebblon
