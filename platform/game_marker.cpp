// game_marker.cpp -- the presence marker: an open-file-description lock on a
// file in the runtime folder, looked at with F_OFD_GETLK.
#include "game_marker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace pebblon {

namespace {

QString RuntimeFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// The whole file. Open-file-description locks belong to the open file, not
// to the process, so no other open of the same file in the game can drop them.
struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  lock.l_pid = 0;
  return lock;
}

}  // namespace

QString TGameMarker::MarkerPath(const QString& storePath) {
  const QByteArray store = QFileInfo(storePath).absoluteFilePath().toUtf8();
  const QByteArray digest =
      QCryptographicHash::hash(store, QCryptographicHash::Sha256).toHex().left(16);
  return RuntimeFolder() + QStringLiteral("/pebblon-%1-%2.running")
                               .arg(getuid())
                               .arg(QString::fromLatin1(digest));
}

TGameMarker::TGameMarker(const QString& storePath) {
  const QByteArray path = QFile::encodeName(MarkerPath(storePath));
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  struct flock lock = WholeFile(F_RDLCK);
  // Shared: a second game on the same store (a renamed copy passes the
  // instance guard) holds it as well.
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    return;
  }
  Fd = fd;
}

TGameMarker::~TGameMarker() {
  // The file stays: another game may hold it too. Closing lets go of the lock.
  if (Fd >= 0) ::close(Fd);
}

bool TGameMarker::GameRunning(const QString& storePath) {
  const QByteArray path = QFile::encodeName(MarkerPath(storePath));
  // No marker file: no game has run on this store since the runtime folder was made.
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct flock probe = WholeFile(F_WRLCK);
  const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace pebblon
