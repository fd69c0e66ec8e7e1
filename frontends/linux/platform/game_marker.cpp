// game_marker.cpp -- the presence marker: an open-file-description lock on a
// file beside the store; the game's lock is shared, clearscores' exclusive,
// and a look is F_OFD_GETLK.
#include "game_marker.h"

#include "lock_files.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pebblon {

namespace {

// Links followed on the way to the real path before a loop is assumed.
constexpr int MaxLinks = 40;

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

QString RealPathWithin(const QString& path, int linksLeft) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty()) return canonical;
  // Missing (or a link that leads nowhere, or round in a loop).
  if (info.isSymLink() && linksLeft > 0) return RealPathWithin(info.symLinkTarget(), linksLeft - 1);
  const QString absolute = QDir::cleanPath(info.absoluteFilePath());
  const QFileInfo cleaned(absolute);
  if (cleaned.path() == absolute) return absolute;  // the root
  return QDir(RealPathWithin(cleaned.path(), linksLeft)).filePath(cleaned.fileName());
}

QString MarkerFolder(const QString& marker) { return QFileInfo(marker).path(); }

// The look when the marker (or its folder) could not be reached: nothing
// there means no game ever held it; anything else in the way keeps anyone
// from telling, and *look's Problem says what.
TGameLook Unreached(TGameLook look, bool nothingThere) {
  if (nothingThere) return {};
  look.Presence = TGamePresence::Unknown;
  return look;
}

}  // namespace

QString TGameMarker::RealPath(const QString& path) { return RealPathWithin(path, MaxLinks); }

QString TGameMarker::MarkerPath(const QString& storePath) {
  return RealPath(storePath) + QStringLiteral(".running");
}

TGameMarker::TGameMarker(const QString& storePath) {
  const QString marker = MarkerPath(storePath);
  const QString folder = MarkerFolder(marker);
  // The store's folder, as the first save would make it.
  if (!QDir().mkpath(folder)) {
    ProblemText = QStringLiteral("the folder %1 cannot be made").arg(folder);
    return;
  }
  if (!IsPrivateFolder(folder, &ProblemText)) return;
  // Reading is all a shared lock needs.
  const int fd = OpenLockFile(marker, O_RDONLY | O_CREAT, &ProblemText);
  if (fd < 0) return;
  // Shared: a second game on the same store (a renamed copy passes the
  // instance guard) holds it as well. Only clearscores' write excludes it,
  // for a moment.
  const QDeadlineTimer patience(ClearingPatienceMs);
  struct flock lock = WholeFile(F_RDLCK);
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    const int error = errno;
    if ((error != EAGAIN && error != EACCES) || patience.hasExpired()) {
      ProblemText = error == EAGAIN || error == EACCES
                        ? QStringLiteral("%1 is held by another program").arg(marker)
                        : QStringLiteral("%1 cannot be locked (%2)").arg(marker, SystemErrorText(error));
      ::close(fd);
      return;
    }
    QThread::msleep(20);
  }
  Fd = fd;
}

TGameMarker::~TGameMarker() {
  // The file stays: another game may hold it too. Closing lets go of the lock.
  if (Fd >= 0) ::close(Fd);
}

TGameLook TGameMarker::LookForGame(const QString& storePath) {
  const QString marker = MarkerPath(storePath);
  TGameLook look;
  // No folder: no game has its marker there, and none could save there.
  if (!IsPrivateFolder(MarkerFolder(marker), &look.Problem))
    return Unreached(look, errno == ENOENT || errno == ENOTDIR);
  // No marker file: a game running on this store would have made it.
  const int fd = OpenLockFile(marker, O_RDONLY, &look.Problem);
  if (fd < 0) return Unreached(look, errno == ENOENT);
  struct flock probe = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
    look.Presence = TGamePresence::Unknown;
    look.Problem = QStringLiteral("%1 cannot be examined (%2)").arg(marker, SystemErrorText(errno));
  } else {
    look.Presence = probe.l_type != F_UNLCK ? TGamePresence::Running : TGamePresence::NoGame;
  }
  ::close(fd);
  return look;
}

TClearingHold::TClearingHold(const QString& storePath) {
  const QString marker = TGameMarker::MarkerPath(storePath);
  const QString folder = MarkerFolder(marker);
  QString problem;
  if (!QDir().mkpath(folder) || !IsPrivateFolder(folder, &problem)) {
    Result = TGameMarker::LookForGame(storePath);
    return;
  }
  const int fd = OpenLockFile(marker, O_RDWR | O_CREAT, &problem);
  if (fd < 0) {
    // Not ours to lock (another user's store, a read-only folder): a look is
    // all that can be had, and a game of ours could not have made it either.
    if (errno == EACCES || errno == EROFS || errno == EPERM) {
      Result = TGameMarker::LookForGame(storePath);
    } else {
      Result = {TGamePresence::Unknown, problem};
    }
    return;
  }
  struct flock lock = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
    Fd = fd;
    Result = {TGamePresence::NoGame, {}};
    return;
  }
  const int error = errno;
  ::close(fd);
  if (error == EAGAIN || error == EACCES) {
    Result = {TGamePresence::Running, {}};
  } else {
    Result = {TGamePresence::Unknown,
              QStringLiteral("%1 cannot be locked (%2)").arg(marker, SystemErrorText(error))};
  }
}

TClearingHold::~TClearingHold() {
  if (Fd >= 0) ::close(Fd);
}

}  // namespace pebblon
