// planted_files.h -- what may be found where a lock or marker file belongs,
// for the tests that make sure nothing there blocks, redirects or fools us.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace pebblon::test {

struct TPlanted {
  const char* Name;
  std::function<void()> Make;       // puts it at the path
  std::function<bool()> LeftAlone;  // whether it is there as it was made
};

// A folder, a named pipe, a link to a file (elsewhere, holding "mine") and
// a link to nothing (elsewhere, which must stay missing), each at path.
inline std::vector<TPlanted> ThingsInThePlaceOf(const QString& path, const QString& elsewhere) {
  return {
      {"a folder", [=] { QDir().mkpath(path); }, [=] { return QFileInfo(path).isDir(); }},
      {"a named pipe", [=] { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
       [=] {
         struct stat info {};
         return ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
                S_ISFIFO(info.st_mode);
       }},
      {"a link to a file",
       [=] {
         QFile file(elsewhere);
         file.open(QIODevice::WriteOnly);
         file.write("mine");
         file.close();
         QFile::link(elsewhere, path);
       },
       [=] {
         QFile file(elsewhere);
         return QFileInfo(path).isSymLink() && file.open(QIODevice::ReadOnly) &&
                file.readAll() == "mine";
       }},
      {"a link to nothing", [=] { QFile::link(elsewhere, path); },
       [=] { return QFileInfo(path).isSymLink() && !QFileInfo::exists(elsewhere); }},
  };
}

// Takes away whatever ThingsInThePlaceOf made.
inline void RemovePlanted(const QString& path, const QString& elsewhere) {
  QFile::remove(path);
  QDir().rmdir(path);
  QFile::remove(elsewhere);
}

}  // namespace pebblon::test
