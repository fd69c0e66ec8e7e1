// instance_guard.h -- one running game per user; a second start raises the first window.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace pebblon {

// The single-instance guard. Create it early in main(), after the
// QApplication and before any window, keyed by KeyForProgram():
//
//   TInstanceGuard guard(TInstanceGuard::KeyForProgram(app.applicationFilePath()));
//   if (!guard.Claim()) return 0;   // the first instance was asked to raise itself
//   QObject::connect(&guard, &TInstanceGuard::RaiseRequested, &window, ...);
//
// A lock on a file in a private folder of the user's decides who is first
// (the kernel lets go of it when the holder ends, however it ends); the
// first listens on a local socket that only the same user's processes may
// talk to. Keep the guard alive for the whole run.
class TInstanceGuard : public QObject {
  Q_OBJECT

 public:
  explicit TInstanceGuard(const QString& key, QObject* parent = nullptr);
  ~TInstanceGuard() override;

  // The guard's name as the Windows guard derives it from the program file:
  // the file name without its folder, cut at its first dot, every letter
  // after the first in lower case ("/opt/PEBBLON.EXE" -> "Pebblon").
  static QString KeyForProgram(const QString& programPath);

  // True: this is the first instance (it holds the lock and listens), also
  // when the lock cannot be taken for any reason other than a running first
  // instance (Problem() then says why), and when the holder let the lock go
  // within a second. False: another instance runs; it has been sent the
  // raise request (if it listens at all) and this one should exit without
  // writing anything. Never waits for longer than that second.
  bool Claim();

  // Why this start runs unguarded; empty while it is guarded.
  const QString& Problem() const { return ProblemText; }

  // The folder of the lock: the user's runtime folder when it is private
  // (its own, mode 0700), else pebblon/ in the user's cache folder; empty
  // when neither is fit. Never a folder other users may write to.
  QString LockFolder() const { return Folder; }

  // The lock file, and the local server's name (Linux abstract namespace);
  // both are per user and per lock folder.
  QString LockFilePath() const;
  QString ServerName() const;

  // The one request a second instance sends, ended by closing the connection.
  static constexpr char RaiseRequest[] = "raise";

 signals:
  // A second instance of the same user was started: raise the main window
  // (restore it if minimised).
  void RaiseRequested();

 private:
  enum class TLockResult { Taken, HeldByAnother, Failed };
  TLockResult TryLock();
  void Listen();
  void AcceptConnections();
  // Sends the raise request; false when no first instance listens.
  bool NotifyFirstInstance() const;

  const QString Key;
  QString ProblemText;
  const QString Folder;  // chosen at construction
  int LockFd = -1;
  int ListenFd = -1;  // the raise requests' socket, while listening
  std::unique_ptr<QSocketNotifier> Accepting;
  class TRequest;  // one connection's request
};

}  // namespace pebblon
