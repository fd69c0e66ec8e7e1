// registry.cpp -- the settings store on QSettings, with case-blind names,
// damaged files set aside and a save that never waits for ever.
#include "registry.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <QThread>
#include <QVariant>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pebblon {

namespace {

constexpr char Organisation[] = "Quillfen";
constexpr char Application[] = "Pebblon";

// A store is a few hundred bytes; anything far larger is not one, and is not
// worth reading into memory.
constexpr qsizetype MaxStoreBytes = 1 << 20;

std::unique_ptr<QSettings> OpenSettings([[maybe_unused]] const QString& path) {
#ifdef Q_OS_WIN
  auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              Organisation, Application);
#else
  // The file alone, by its path: the native form would also read the
  // organisation-wide and system-wide fallback files, each one more file
  // that could block the start.
  auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
#endif
  // A write must never leave a half-written file, even at the cost of not
  // writing at all when the folder refuses the temporary file.
  settings->setAtomicSyncRequired(true);
  return settings;
}

QString StorePath() {
#ifdef Q_OS_WIN
  return QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%2").arg(Organisation, Application);
#else
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QFileInfo(QStringLiteral("%1/%2/%3.conf").arg(config, Organisation, Application))
      .absoluteFilePath();
#endif
}

// Whether one line has the shape of an INI line: blank, a comment, a
// [section] or name=value with a non-blank name.
bool IsIniLine(QStringView line) {
  const QStringView text = line.trimmed();
  if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#')) return true;
  if (text.startsWith(u'[')) return text.endsWith(u']');
  const qsizetype equals = text.indexOf(u'=');
  return equals > 0 && !text.first(equals).trimmed().isEmpty();
}

// Whether a file's bytes are a store at all: UTF-8 text without control
// characters other than tabs and line ends, every line an INI line. QSettings
// itself reads almost anything as some keys (a binary file gives keys with
// binary names) and would write those keys back, so it cannot be the judge.
bool IsStoreText(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return false;
  for (const QChar ch : text) {
    if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r') return false;
    if (ch.unicode() == 0x7F) return false;
  }
  for (const QStringView line : QStringView(text).split(u'\n')) {
    if (!IsIniLine(line)) return false;
  }
  return true;
}

// Whether QSettings can reach every key it read. Keys under an empty section
// ("[]") come out as "/Name": no lookup finds them, and a save writes them
// into [General] beside the real ones, a second spelling of the same name.
// Other empty path parts ("a//b", "b/") are written back as lines with blank
// names, which would not parse the next time.
bool AllKeysReachable(const QSettings& settings) {
  for (const QString& key : settings.allKeys()) {
    if (key.startsWith(u'/') || key.endsWith(u'/') || key.contains(QStringLiteral("//")))
      return false;
  }
  return true;
}

#ifndef Q_OS_WIN
QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A path's file type, following links; 0 when nothing is there (no file, a
// dangling link, or a file where a folder of the path should be), -1 (and
// errno) when it cannot be told.
mode_t FileType(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) == 0) return info.st_mode & S_IFMT;
  if (errno == ENOENT || errno == ENOTDIR) return 0;
  return static_cast<mode_t>(-1);
}

// Reads a regular file without ever blocking in open() (a pipe swapped in
// after the check would otherwise hold the start for ever). Nothing, with
// errno set, when it cannot be read or is not a regular file.
std::optional<QByteArray> ReadRegularFile(const QString& path, qsizetype limit) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return std::nullopt;
  }
  QByteArray bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
    if (bytes.size() > limit) break;  // the caller sees it is too large
  }
  ::close(fd);
  return bytes;
}

// QSettings guards each write with a lock file holding the writer's process
// id. A writer killed after creating that file but before writing its id into
// it leaves an empty lock that QLockFile only takes for stale after 30 s, so
// the next save would wait that long. A live writer holds a flock on its lock
// file from the moment it creates it; an empty lock nobody holds is abandoned.
void ClearAbandonedLock(const QString& lockPath) {
  const QByteArray path = QFile::encodeName(lockPath);
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  char contents[256];
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const ssize_t length = regular ? ::read(fd, contents, sizeof contents) : -1;
  const bool namesItsWriter =
      length > 0 && QByteArray(contents, static_cast<qsizetype>(length)).count('\n') >= 3;
  if (regular && length >= 0 && !namesItsWriter && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    ::unlink(path.constData());
  ::close(fd);
}
#endif

}  // namespace

TStore::TStore() : Path(StorePath()) { Open(); }

void TStore::Fail(TStoreStatus status, const QString& problem) {
  CurrentStatus = status;
  ProblemText = problem;
}

void TStore::Open() {
#ifdef Q_OS_WIN
  Settings = OpenSettings(Path);
#else
  const mode_t type = FileType(Path);
  if (type == 0) {  // a first start: nothing to read
    Settings = OpenSettings(Path);
    return;
  }
  const int typeError = errno;
  std::optional<QByteArray> bytes;
  if (type == S_IFREG) bytes = ReadRegularFile(Path, MaxStoreBytes);
  if (!bytes) {
    // Not ours to move or delete, and not to be written over either: no
    // QSettings is made for it, since even its reading could block.
    const QString reason = type == static_cast<mode_t>(-1) ? ErrorText(typeError)
                           : type == S_IFDIR               ? QStringLiteral("it is a folder")
                           : type != S_IFREG               ? QStringLiteral("it is not a regular file")
                                                           : ErrorText(errno);
    Fail(TStoreStatus::ReadFailed,
         QStringLiteral("cannot read the settings file %1 (%2); the defaults are used and "
                        "nothing is saved over it")
             .arg(Path, reason));
    return;
  }
  bool parses = bytes->size() <= MaxStoreBytes && IsStoreText(*bytes);
  if (parses) {
    Settings = OpenSettings(Path);
    const bool reachable = AllKeysReachable(*Settings);  // parses every section first
    parses = reachable && Settings->status() == QSettings::NoError;
  }
  if (parses) return;

  // Keep the damaged file for the player and start from an empty store.
  Settings.reset();
  const QString aside = Path + QStringLiteral(".bad");
  QFile::remove(aside);
  if (QFile::rename(Path, aside)) {
    Fail(TStoreStatus::SetAside,
         QStringLiteral("the settings file %1 could not be read as settings; it was kept as %2 "
                        "and the defaults are used")
             .arg(Path, aside));
    Settings = OpenSettings(Path);
  } else {
    Fail(TStoreStatus::ReadFailed,
         QStringLiteral("the settings file %1 could not be read as settings nor moved aside; the "
                        "defaults are used and nothing is saved over it")
             .arg(Path));
  }
#endif
}

TStore::~TStore() {
  // A save that failed is not tried again here: the close has waited once.
  if (Settings && WrittenSinceFlush) Flush();
}

std::optional<QString> TStore::FindName(const QString& name) const {
  if (!Settings) return std::nullopt;
  const QStringList names = Settings->childKeys();
  // The exact spelling first, so that a store holding several spellings
  // (only by hand) always gives the same answer.
  if (names.contains(name)) return name;
  for (const QString& stored : names) {
    if (stored.compare(name, Qt::CaseInsensitive) == 0) return stored;
  }
  return std::nullopt;
}

std::optional<QString> TStore::Read(const QString& name) const {
  // A write waiting for the next Flush replaces every spelling of its name.
  for (auto it = Pending.cbegin(); it != Pending.cend(); ++it) {
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  }
  const std::optional<QString> stored = FindName(name);
  if (!stored) return std::nullopt;
  const QVariant value = Settings->value(*stored);
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::QStringList:
      // An unquoted comma in a hand-edited file splits the text into a list.
      return value.toStringList().join(u',');
    case QMetaType::QByteArray:
      return QString::fromUtf8(value.toByteArray());
    default:
      if (value.isValid() && value.canConvert<QString>()) return value.toString();
      return std::nullopt;
  }
}

bool TStore::Write(const QString& name, const QString& value) {
  if (!Settings || name.isEmpty() || name.contains(u'/') || name.contains(u'\\')) return false;
  for (auto it = Pending.begin(); it != Pending.end();) {
    if (it.key() != name && it.key().compare(name, Qt::CaseInsensitive) == 0)
      it = Pending.erase(it);
    else
      ++it;
  }
  Pending.insert(name, value);
  WrittenSinceFlush = true;
  return true;
}

// QSettings takes the writers' lock itself, but waits for it for ever: a
// folder or a pipe in its place, or a writer that hangs, would hang the
// game's close. So the lock is first taken here with a time limit and let go;
// QSettings then finds it free (a second writer would have to slip into the
// few microseconds between, and would only make it wait its short write).
bool TStore::TakeLockBriefly() {
#ifndef Q_OS_WIN
  const QString lockPath = Path + QStringLiteral(".lock");
  const QString notSaved = QStringLiteral("the settings were not saved: ");
  if (!QDir().mkpath(QFileInfo(Path).absolutePath())) {
    Fail(TStoreStatus::WriteFailed,
         notSaved + QStringLiteral("the folder %1 cannot be made").arg(QFileInfo(Path).absolutePath()));
    return false;
  }
  struct stat info {};
  if (::lstat(QFile::encodeName(lockPath).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
    Fail(TStoreStatus::WriteFailed,
         notSaved + QStringLiteral("%1 is in the way of the lock file; remove it").arg(lockPath));
    return false;
  }
  ClearAbandonedLock(lockPath);
  // QLockFile's own waiting doubles its sleeps (100, 200, 400 ms ...) and so
  // overshoots a short limit; short steady steps keep to it.
  QLockFile lock(lockPath);
  QDeadlineTimer deadline(SaveLockWaitMs);
  while (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError && !deadline.hasExpired())
    QThread::msleep(20);
  if (!lock.isLocked()) {
    const QString why = lock.error() == QLockFile::LockFailedError
                            ? QStringLiteral("another program holds the lock %1").arg(lockPath)
                            : QStringLiteral("the lock %1 cannot be made").arg(lockPath);
    Fail(TStoreStatus::WriteFailed, notSaved + why);
    return false;
  }
#endif
  return true;
}

bool TStore::Flush() {
  if (!Settings) {
    // The reason was given when the file could not be read.
    if (ProblemText.isEmpty()) ProblemText = QStringLiteral("the settings were not saved");
    CurrentStatus = TStoreStatus::WriteFailed;
    return false;
  }
  WrittenSinceFlush = false;
  if (!TakeLockBriefly()) return false;
  for (auto it = Pending.cbegin(); it != Pending.cend(); ++it) {
    for (const QString& stored : Settings->childKeys()) {
      if (stored != it.key() && stored.compare(it.key(), Qt::CaseInsensitive) == 0)
        Settings->remove(stored);
    }
    Settings->setValue(it.key(), it.value());
  }
  Pending.clear();
  Settings->sync();
  if (Settings->status() != QSettings::NoError) {
    Fail(TStoreStatus::WriteFailed,
         QStringLiteral("the settings were not saved: %1 cannot be written").arg(Path));
    return false;
  }
  return true;
}

QString TStore::Location() const {
  return Path;
}

QString TStore::DefaultLocation() {
  // The place QSettings picks for a user store, worked out without opening
  // one: opening reads the file, which only TStore does, with its checks.
  const QLatin1StringView organisation(Organisation);
  const QLatin1StringView application(Application);
#ifdef Q_OS_WIN
  return QStringLiteral("\\HKEY_CURRENT_USER\\Software\\%1\\%2").arg(organisation, application);
#else
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/%1/%2.conf").arg(organisation, application);
#endif
}

}  // namespace pebblon
