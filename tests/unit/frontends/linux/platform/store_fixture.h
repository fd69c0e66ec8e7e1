// store_fixture.h -- a fresh, empty settings store in a temporary folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace pebblon::test {

// The store speaks UTF-8; these tests build their names, values and paths
// as Qt strings.
inline std::string U(const QString& text) { return text.toStdString(); }
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::optional<std::string> U(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return U(*text);
}

// Runs work on a thread of its own; false when it has not finished within
// seconds (it is then left blocked: the process ends with the test run).
inline bool FinishesWithin(int seconds, std::function<void()> work) {
  std::packaged_task<void()> task(std::move(work));
  std::future<void> done = task.get_future();
  std::thread(std::move(task)).detach();
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) return false;
  done.get();
  return true;
}

// Runs work with a time limit; past it, says what is still running and ends
// the test run, since the blocked work would go on using the test's data.
inline void FinishOrEnd(int seconds, const std::string& what, std::function<void()> work) {
  if (FinishesWithin(seconds, std::move(work))) return;
  std::fprintf(stderr, "FAIL: %s is still running after %d s\n", what.c_str(), seconds);
  std::fflush(stderr);
  std::_Exit(1);
}

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Home.isValid());
    // The store's folder follows $XDG_CONFIG_HOME at each opening.
    qputenv("XDG_CONFIG_HOME", Home.path().toUtf8());
  }

  QString FolderPath() const { return Home.filePath(QStringLiteral("Quillfen")); }
  QString FilePath() const { return FolderPath() + QStringLiteral("/Pebblon.conf"); }
  QString BadPath() const { return FilePath() + QStringLiteral(".bad"); }

  void WriteFile(const QByteArray& bytes) const {
    ASSERT_TRUE(QDir().mkpath(FolderPath()));
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QByteArray ReadFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  // The name=value lines of the file's [General] section, as raw text: what
  // another program would find there, without going through QSettings.
  std::map<std::string, std::string> RawValues() const {
    std::map<std::string, std::string> values;
    bool general = false;
    for (const QByteArray& line : ReadFile(FilePath()).split('\n')) {
      if (line.startsWith('[')) {
        general = line.trimmed() == "[General]";
      } else if (general && line.contains('=')) {
        const qsizetype equals = line.indexOf('=');
        values[line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
      }
    }
    return values;
  }

  // QSettings keeps a copy of each file it has read or written and reuses it
  // while the file's size and time stamp are unchanged. Moving the time stamp
  // makes the next store opened here read the file from disk again.
  void ForgetCachedCopy() const {
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
  }

  QTemporaryDir Home;
};

}  // namespace pebblon::test
