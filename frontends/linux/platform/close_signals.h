// close_signals.h -- SIGTERM, SIGINT and SIGHUP turned into a normal window close on the Qt thread.
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace pebblon {

// While one of these lives, SIGTERM (logout), SIGINT (Ctrl+C) and SIGHUP (the
// terminal that started the game closed) no longer end the process; each
// arrival emits CloseRequested on the GUI thread instead, from the event loop
// (and so from inside the game's frame wait), where the main window runs its
// normal close and saves the settings. A SIGHUP ignored when the game started
// (nohup) stays ignored. Create it on the GUI thread after the QApplication;
// only one may exist at a time. Destroying it restores the handlers it found.
class TCloseSignals : public QObject {
  Q_OBJECT

 public:
  explicit TCloseSignals(QObject* parent = nullptr);
  ~TCloseSignals() override;

  // False when the handlers could not be installed (another TCloseSignals
  // lives, or no pipe could be made); the signals then act as before.
  bool Installed() const { return Notifier != nullptr; }

 signals:
  // Emitted once per signal received; a second Ctrl+C emits again.
  void CloseRequested(int signalNumber);

 private:
  void Drain();

  int ReadFd = -1;
  int WriteFd = -1;
  std::unique_ptr<QSocketNotifier> Notifier;
};

}  // namespace pebblon
