// registry.cpp -- the settings store on QSettings, with case-blind names,
// damaged files set aside and a save that never waits for ever.
#include "registry.h"

#include <QByteArray>
#include <QDataStream>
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

#include <algorithm>
#include <functional>
#include <vector>

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pebblon {

namespace {

constexpr char Organisation[] = "Quillfen";
constexpr char Application[] = "Pebblon";

// A store is a few hundred bytes; anything far larger is not one, and is not
// worth reading into memory.
constexpr qsizetype MaxStoreBytes = 1 << 20;

// What a save may write of one value, and of all of them, at most (reckoned
// with SavedBytes, from the values as read, which a save writes back as
// they are: a store holding this much after one save holds it after every
// save). Anything larger is no value of the game's, whose longest is a name
// of 20 characters. Over the total, values are left out largest first down to
// a margin below it, room for what the next save writes anew.
constexpr qsizetype MaxSavedValueBytes = 4 << 10;
constexpr qsizetype RoomForNewValues = 64 << 10;
constexpr qsizetype MaxSavedStoreBytes = MaxStoreBytes - RoomForNewValues;
constexpr qsizetype LeftOutDownTo = MaxSavedStoreBytes - RoomForNewValues;

// Damaged stores kept aside: <file>.bad, <file>.bad.1 ... <file>.bad.99. None
// is ever written over; once all are taken, the next damaged store is left
// where it is (and said so) rather than fill the disk.
constexpr int MaxSetAside = 100;

// How many of the values not kept as they are a message names.
constexpr int NamedNotKept = 5;

std::unique_ptr<QSettings> OpenSettings(const QString& path) {
  // The file alone, by its path: the native form would also read the
  // organisation-wide and system-wide fallback files, each one more file
  // that could block the start.
  auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
  // A write must never leave a half-written file, even at the cost of not
  // writing at all when the folder refuses the temporary file.
  settings->setAtomicSyncRequired(true);
  return settings;
}

QString StorePath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QFileInfo(QStringLiteral("%1/%2/%3.conf").arg(config, Organisation, Application))
      .absoluteFilePath();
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

// A text's lines, without their '\n'.
std::vector<QByteArrayView> Lines(QByteArrayView text) {
  std::vector<QByteArrayView> lines;
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    lines.push_back(text.sliced(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Whether a file's bytes are a store at all: every line an INI line, and
// what gives a line its shape (all of it, or the name before its first '=')
// UTF-8 text without control characters other than tabs and line ends.
// QSettings itself reads almost anything as some keys (a binary file gives
// keys with binary names) and would write those keys back, so it cannot be
// the judge. Values are not looked at here: QSettings reads any character in
// them as it is (DEL is even written that way), and a value it cannot read
// exactly costs only itself (NotUtf8Values).
bool IsStoreText(const QByteArray& bytes) {
  for (const QByteArrayView line : Lines(bytes)) {
    const qsizetype equals = line.indexOf('=');
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString shape = decoder.decode(equals < 0 ? line : line.first(equals));
    if (decoder.hasError()) return false;
    for (const QChar ch : shape) {
      if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\r') return false;
    }
    if (equals >= 0) shape += u'=';
    if (!IsIniLine(shape)) return false;
  }
  return true;
}

// The names of the lines whose value is not UTF-8 text: QSettings reads
// U+FFFD in place of the bytes that are not, and a save writes that back.
QStringList NotUtf8Values(const QByteArray& bytes) {
  QStringList names;
  for (const QByteArrayView line : Lines(bytes)) {
    const qsizetype equals = line.indexOf('=');
    if (equals >= 0 && !line.sliced(equals + 1).isValidUtf8())
      names += QString::fromUtf8(line.first(equals)).trimmed();
  }
  return names;
}

// A value's name as a message shows it: a name of hundreds of characters
// would hide the rest.
QString ShortName(const QString& name) {
  return name.size() > 40 ? name.first(40) + QStringLiteral("...") : name;
}

// A value as text: an unquoted comma in a hand-edited file splits it into a
// list, and a @ByteArray(...) is read as bytes.
std::optional<QString> TextOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::QStringList:
      return value.toStringList().join(u',');
    case QMetaType::QByteArray:
      return QString::fromUtf8(value.toByteArray());
    default:
      if (value.isValid() && value.canConvert<QString>()) return value.toString();
      return std::nullopt;
  }
}

// At least as many bytes as a save writes for one value as QSettings holds
// it: per character of the name at most six (%UXXXX; a group's [name] line
// counted in), per character of the text at most four (\xNN for a control
// character or a hex digit after one; UTF-8 takes no more), per list item
// four more (quotes, ", "), and a few for the line, quotes and a type mark.
// Other kinds (@Variant) are written as their data stream, escaped.
qsizetype SavedBytes(const QString& key, const QVariant& value) {
  qsizetype bytes = 6 * key.size() + 24;
  switch (value.typeId()) {
    case QMetaType::QString:
      return bytes + 4 * value.toString().size();
    case QMetaType::QStringList:
      for (const QString& item : value.toStringList()) bytes += 4 * item.size() + 4;
      return bytes;
    case QMetaType::QByteArray:
      return bytes + 4 * value.toByteArray().size();
    default: {
      QByteArray data;
      QDataStream stream(&data, QIODevice::WriteOnly);
      stream << value;
      return bytes + 4 * data.size() + 16;
    }
  }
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

// Where a set-aside went: the new name, or (empty) why there is none.
struct TSetAside {
  QString Name;
  QString WhyNot;
};

// Keeps a damaged store under the first free name of <path>.bad,
// <path>.bad.1 ... <path>.bad.99, never over an earlier one: place(to) puts
// it there and gives 0, or -1 and errno (EEXIST when the name was taken).
TSetAside KeepAside(const QString& path, const std::function<int(const char* to)>& place) {
  for (int n = 0; n < MaxSetAside; ++n) {
    const QString name = path + QStringLiteral(".bad") +
                         (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
    const QByteArray to = QFile::encodeName(name);
    struct stat info {};
    if (::lstat(to.constData(), &info) == 0) continue;  // a file, or a link of the player's
    if (place(to.constData()) == 0) return {name, {}};
    if (errno != EEXIST) return {{}, ErrorText(errno)};
    // Another program took this name meanwhile: the next one.
  }
  return {{},
          QStringLiteral("%1 damaged files are kept there already (%2 to %2.%3); remove those "
                         "no longer needed")
              .arg(MaxSetAside)
              .arg(path + QStringLiteral(".bad"))
              .arg(MaxSetAside - 1)};
}

// Renames the file (a link is moved as the link).
TSetAside MoveAside(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  return KeepAside(path, [&from](const char* to) {
    const int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to, RENAME_NOREPLACE);
    // A file system that cannot refuse to replace: the name was free just now.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) return ::rename(from.constData(), to);
    return result;
  });
}

// Writes a copy of the file's bytes as read.
TSetAside CopyAside(const QString& path, const QByteArray& bytes) {
  return KeepAside(path, [&bytes](const char* to) {
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t wrote =
          ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        const int error = wrote < 0 ? errno : EIO;
        ::close(fd);
        ::unlink(to);
        errno = error == EEXIST ? EIO : error;  // not "taken": this copy was ours
        return -1;
      }
      done += wrote;
    }
    return ::close(fd);
  });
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

}  // namespace

TStore::TStore() : Path(StorePath()) { Open(); }

void TStore::Fail(TStoreStatus status, const QString& problem) {
  CurrentStatus = status;
  ProblemText = problem;
}

void TStore::Open() {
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
  if (bytes->size() > MaxStoreBytes || !IsStoreText(*bytes)) {
    SetAsideWhole();
    return;
  }
  Settings = OpenSettings(Path);
  const bool reachable = AllKeysReachable(*Settings);  // parses every section first
  if (!reachable || Settings->status() != QSettings::NoError) {
    Settings.reset();
    SetAsideWhole();
    return;
  }

  // Values that cannot be kept as they are cost only themselves: the others
  // are read, and a copy of the file as it is keeps them all for the player.
  QStringList notKept = LeaveOutTooLarge();
  for (const QString& name : NotUtf8Values(*bytes)) {
    notKept += QStringLiteral("%1 (not UTF-8 text: read with U+FFFD in place of what is not)")
                   .arg(ShortName(name));
  }
  if (notKept.isEmpty()) return;
  QString named = notKept.mid(0, NamedNotKept).join(QStringLiteral(", "));
  if (notKept.size() > NamedNotKept)
    named += QStringLiteral(" and %1 more").arg(notKept.size() - NamedNotKept);
  const TSetAside copy = CopyAside(Path, *bytes);
  if (copy.Name.isEmpty()) {
    Settings.reset();
    Hidden.clear();
    Fail(TStoreStatus::ReadFailed,
         QStringLiteral("the settings file %1 holds values that cannot be kept as they are (%2), "
                        "and no copy of it could be made: %3; the defaults are used and nothing "
                        "is saved over it")
             .arg(Path, named, copy.WhyNot));
    return;
  }
  Fail(TStoreStatus::CopiedAside,
       QStringLiteral("the settings file %1 holds values that cannot be kept as they are: %2; "
                      "the rest was read, and the file as it was is kept as %3")
           .arg(Path, named, copy.Name));
}

// Keeps a damaged file for the player and starts from an empty store.
void TStore::SetAsideWhole() {
  const TSetAside aside = MoveAside(Path);
  if (aside.Name.isEmpty()) {
    Fail(TStoreStatus::ReadFailed,
         QStringLiteral("the settings file %1 could not be read as settings nor moved aside: %2; "
                        "the defaults are used and nothing is saved over it")
             .arg(Path, aside.WhyNot));
    return;
  }
  Fail(TStoreStatus::SetAside,
       QStringLiteral("the settings file %1 could not be read as settings; it was kept as %2 "
                      "and the defaults are used")
           .arg(Path, aside.Name));
  Settings = OpenSettings(Path);
}

// Leaves out (hides until the next save drops them) every value a save would
// write larger than MaxSavedValueBytes, then, when all of them together would
// not fit MaxSavedStoreBytes, the largest until they do with room to spare.
// What was left out, for the player.
QStringList TStore::LeaveOutTooLarge() {
  struct TSized {
    QString Key;
    qsizetype Bytes;
  };
  QStringList leftOut;
  const auto leaveOut = [&](const QString& key, const QVariant& value, const char* why) {
    Hidden.insert(key);
    leftOut += QStringLiteral("%1 (%2 characters, %3)")
                   .arg(ShortName(key))
                   .arg(TextOf(value).value_or(QString()).size())
                   .arg(QLatin1StringView(why));
  };
  std::vector<TSized> kept;
  qsizetype total = 0;
  for (const QString& key : Settings->allKeys()) {
    const QVariant value = Settings->value(key);
    const qsizetype bytes = SavedBytes(key, value);
    if (bytes > MaxSavedValueBytes) {
      leaveOut(key, value, "too large to keep");
    } else {
      kept.push_back({key, bytes});
      total += bytes;
    }
  }
  if (total <= MaxSavedStoreBytes) return leftOut;
  std::stable_sort(kept.begin(), kept.end(),
                   [](const TSized& a, const TSized& b) { return a.Bytes > b.Bytes; });
  for (const TSized& value : kept) {
    if (total <= LeftOutDownTo) break;
    leaveOut(value.Key, Settings->value(value.Key),
             "left out: the settings file has no room for all");
    total -= value.Bytes;
  }
  return leftOut;
}

TStore::~TStore() {
  // A save that failed is not tried again here: the close has waited once.
  if (Settings && WrittenSinceFlush) Flush();
}

std::optional<QString> TStore::FindName(const QString& name) const {
  if (!Settings) return std::nullopt;
  QStringList names = Settings->childKeys();
  names.removeIf([this](const QString& stored) { return Hidden.contains(stored); });
  // The exact spelling first, so that a store holding several spellings
  // (only by hand) always gives the same answer.
  if (names.contains(name)) return name;
  for (const QString& stored : names) {
    if (stored.compare(name, Qt::CaseInsensitive) == 0) return stored;
  }
  return std::nullopt;
}

std::optional<std::string> TStore::Read(const std::string& utf8Name) const {
  const QString name = QString::fromStdString(utf8Name);
  // A write waiting for the next Flush replaces every spelling of its name.
  for (auto it = Pending.cbegin(); it != Pending.cend(); ++it) {
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value().toStdString();
  }
  const std::optional<QString> stored = FindName(name);
  if (!stored) return std::nullopt;
  const std::optional<QString> text = TextOf(Settings->value(*stored));
  if (!text) return std::nullopt;
  return text->toStdString();
}

bool TStore::Write(const std::string& utf8Name, const std::string& utf8Value) {
  const QString name = QString::fromStdString(utf8Name);
  const QString value = QString::fromStdString(utf8Value);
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
  for (const QString& key : Hidden) Settings->remove(key);
  Hidden.clear();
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
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/%1/%2.conf").arg(organisation, application);
}

}  // namespace pebblon
