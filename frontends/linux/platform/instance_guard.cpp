// instance_guard.cpp -- a lock on a file in a private folder decides who is
// first; an abstract local socket carries "raise".
#include "instance_guard.h"

#include "lock_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
bool PeerIsSameUser(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                    &peer, &size) == 0 &&
         peer.uid == getuid();
}

}  // namespace

TInstanceGuard::TInstanceGuard(const QString& key, QObject* parent)
    : QObject(parent), Key(key), Folder(ChooseLockFolder(&ProblemText)) {}

TInstanceGuard::~TInstanceGuard() {
  if (Server != nullptr) {
    // Connections closed by the server's end must not report to a guard that is going.
    for (QLocalSocket* socket : Server->findChildren<QLocalSocket*>()) socket->disconnect(this);
    // Stop listening before the lock goes, so the next first instance can listen.
    Server.reset();
  }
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
  Server = std::make_unique<QLocalServer>();
  Server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  connect(Server.get(), &QLocalServer::newConnection, this, &TInstanceGuard::AcceptConnections);
  // Failing to listen only costs the raise on a second start.
  Server->listen(ServerName());
}

void TInstanceGuard::AcceptConnections() {
  while (QLocalSocket* socket = Server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsSameUser(*socket)) {
      socket->abort();
      continue;
    }
    // The request ends where the sender closes the connection.
    auto received = std::make_shared<QByteArray>();
    const QByteArray request(RaiseRequest);
    const auto take = [socket, received, request] {
      *received += socket->read(request.size() + 1 - received->size());
      return received->size() <= request.size() && request.startsWith(*received);
    };
    connect(socket, &QLocalSocket::readyRead, this, [socket, take] {
      if (!take()) socket->abort();  // anything else is ignored
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, received, request, take] {
      if (take() && *received == request) emit RaiseRequested();
    });
  }
}

bool TInstanceGuard::NotifyFirstInstance() const {
  QLocalSocket socket;
  socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(ServerName());
  if (!socket.waitForConnected(ConnectPatienceMs)) return false;
  socket.write(RaiseRequest);
  socket.waitForBytesWritten(ConnectPatienceMs);
  socket.disconnectFromServer();
  return true;
}

}  // namespace pebblon
