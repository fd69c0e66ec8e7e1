// registry.cpp -- the settings store on QSettings, with case-blind names and
// damaged files set aside.
#include "registry.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace pebblon {

namespace {

constexpr char Organisation[] = "Quillfen";
constexpr char Application[] = "Pebblon";

std::unique_ptr<QSettings> OpenSettings() {
  auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              Organisation, Application);
  // A write must never leave a half-written file, even at the cost of not
  // writing at all when the folder refuses the temporary file.
  settings->setAtomicSyncRequired(true);
  return settings;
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

#ifndef Q_OS_WIN
// QSettings guards each write with a lock file holding the writer's process
// id. A writer killed after creating that file but before writing its id into
// it leaves an empty lock that QLockFile only takes for stale after 30 s, so
// the next save would wait that long. A live writer holds a flock on its lock
// file from the moment it creates it; an empty lock nobody holds is abandoned.
void ClearAbandonedLock(const QString& lockPath) {
  const QByteArray path = QFile::encodeName(lockPath);
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char contents[256];
  const ssize_t length = ::read(fd, contents, sizeof contents);
  const bool namesItsWriter =
      length > 0 && QByteArray(contents, static_cast<qsizetype>(length)).count('\n') >= 3;
  if (!namesItsWriter && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.constData());
  ::close(fd);
}
#endif

}  // namespace

TStore::TStore() : Settings(OpenSettings()), Path(Settings->fileName()) {
#ifndef Q_OS_WIN
  const QString& path = Path;
  const QFileInfo info(path);
  if (!info.exists()) return;  // a first start: nothing to read
  QFile file(path);
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
    // Not ours to move or delete; QSettings will not write over it either.
    CurrentStatus = TStoreStatus::ReadFailed;
    return;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  Settings->allKeys();  // parses every section, so QSettings' own verdict is in
  if (IsStoreText(bytes) && Settings->status() == QSettings::NoError) return;

  // Keep the damaged file for the player and start from an empty store.
  Settings.reset();
  const QString aside = path + QStringLiteral(".bad");
  QFile::remove(aside);
  if (QFile::rename(path, aside)) {
    CurrentStatus = TStoreStatus::SetAside;
    Settings = OpenSettings();
  } else {
    // It could not be moved, so it must not be read or written over either.
    CurrentStatus = TStoreStatus::ReadFailed;
  }
#endif
}

TStore::~TStore() {
  if (Settings) Flush();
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
  for (const QString& stored : Settings->childKeys()) {
    if (stored != name && stored.compare(name, Qt::CaseInsensitive) == 0) Settings->remove(stored);
  }
  Settings->setValue(name, value);
  return true;
}

bool TStore::Flush() {
  if (!Settings) {
    CurrentStatus = TStoreStatus::WriteFailed;
    return false;
  }
#ifndef Q_OS_WIN
  ClearAbandonedLock(Path + QStringLiteral(".lock"));
#endif
  Settings->sync();
  if (Settings->status() != QSettings::NoError) {
    CurrentStatus = TStoreStatus::WriteFailed;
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
