// instance_guard.cpp -- QLockFile decides who is first; an abstract local socket carries "raise".
#include "instance_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace pebblon {

namespace {

constexpr int ConnectPatienceMs = 1000;

QString LockFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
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
    : QObject(parent), Key(key), Folder(LockFolder()), Lock(LockFilePath()) {
  // Staleness is decided by the holder's PID only: a game may run for days.
  Lock.setStaleLockTime(0);
}

TInstanceGuard::~TInstanceGuard() {
  if (Server == nullptr) return;
  // Connections closed by the server's end must not report to a guard that is going.
  for (QLocalSocket* socket : Server->findChildren<QLocalSocket*>()) socket->disconnect(this);
  // Stop listening before the lock goes, so the next first instance can listen.
  Server.reset();
}

QString TInstanceGuard::KeyForProgram(const QString& programPath) {
  const QString name = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

QString TInstanceGuard::LockFilePath() const {
  return Folder + QStringLiteral("/%1-%2.instance.lock").arg(Key).arg(getuid());
}

QString TInstanceGuard::ServerName() const {
  // The socket answers for the same games the lock does: one per user and
  // runtime folder. Keyed by the user alone, a game of another session (or a
  // test with its own runtime folder) would take this one's raise requests.
  const QByteArray folder =
      QCryptographicHash::hash(Folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("pebblon-instance-%1-%2-%3")
      .arg(getuid())
      .arg(Key, QString::fromLatin1(folder));
}

bool TInstanceGuard::Claim() {
  if (Lock.isLocked()) return true;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (Lock.tryLock(0)) {
      Listen();
      return true;
    }
    // Unable to make a lock at all: this one runs, unguarded.
    if (Lock.error() != QLockFile::LockFailedError) return true;
    if (NotifyFirstInstance()) return false;
    // Nobody listens: the holder is just starting (it listens right after
    // locking) or just ending (it stops listening before the lock goes).
    // Look again for a while rather than lose this start.
    if (waited.elapsed() >= ConnectPatienceMs) return false;
    QThread::msleep(20);
  }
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
