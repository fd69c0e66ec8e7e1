// lock_files.cpp -- non-blocking, link-refusing opens and a folder check, on plain POSIX calls.
#include "lock_files.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pebblon {

namespace {

// What kind of thing sits at a path that is not a regular file; empty for a regular file.
QString Kind(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
  if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("not a regular file");
}

QString InTheWay(const QString& path, const QString& kind) {
  return QStringLiteral("%1 is %2, not a file").arg(path, kind);
}

}  // namespace

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

int OpenLockFile(const QString& path, int flags, QString* problem) {
  const QByteArray name = QFile::encodeName(path);
  // O_NOCTTY keeps a terminal found at this path from becoming the process's controlling terminal.
  // The mode 0600 counts only when flags holds O_CREAT.
  const int fd =
      ::open(name.constData(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    // Kept at once, since lstat and the building of the message may overwrite errno before the
    // caller reads it.
    const int error = errno;
    struct stat info {};
    // A link (ELOOP) or a folder (EISDIR) in the way: say which.
    if (error != ENOENT && ::lstat(name.constData(), &info) == 0 && !Kind(info.st_mode).isEmpty())
      *problem = InTheWay(path, Kind(info.st_mode));
    else
      *problem = QStringLiteral("%1 cannot be opened (%2)").arg(path, SystemErrorText(error));
    errno = error;
    return -1;
  }
  struct stat info {};
  // A folder opened with O_RDONLY, or a named pipe opened without waiting, can get this far with a
  // valid descriptor. The check asks the descriptor, not the path, so it judges the very file that
  // was opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *problem = InTheWay(path, Kind(info.st_mode));
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool IsPrivateFolder(const QString& folder, QString* problem) {
  struct stat info {};
  // lstat does not follow a link at the end of the path, so a link to a folder fails the S_ISDIR
  // test below.
  if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) {
    const int error = errno;
    *problem = QStringLiteral("%1 cannot be examined (%2)").arg(folder, SystemErrorText(error));
    errno = error;
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *problem = QStringLiteral("%1 is %2, not a folder").arg(folder, Kind(info.st_mode));
    errno = ENOTDIR;
    return false;
  }
  if (info.st_uid != ::geteuid() && info.st_uid != 0) {
    *problem = QStringLiteral("%1 belongs to another user").arg(folder);
    errno = EPERM;
    return false;
  }
  // A folder of mode 0775 passes when its group is the process's effective group and fails with
  // another group. Mode 0777 fails either way, and a sticky bit, as in 1777, makes no exception.
  const bool groupWrites = (info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid();
  if (groupWrites || (info.st_mode & S_IWOTH) != 0) {
    *problem = QStringLiteral("%1 may be written by other users").arg(folder);
    errno = EPERM;
    return false;
  }
  return true;
}

}  // namespace pebblon
