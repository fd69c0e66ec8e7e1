// close_signals.cpp -- a self-pipe: the handler writes the signal's number, a notifier reads it.
#include "close_signals.h"

#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

namespace pebblon {

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; -1 while no TCloseSignals lives. A signal
// handler can reach nothing but globals, and only lock-free atomics among them.
std::atomic<int> SignalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);
struct sigaction PreviousActions[std::size(HandledSignals)];

void OnSignal(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  const int fd = SignalPipe.load();
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);  // a full pipe drops it
  }
  errno = savedErrno;
}

}  // namespace

TCloseSignals::TCloseSignals(QObject* parent) : QObject(parent) {
  int fds[2];
  if (SignalPipe.load() >= 0 || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  ReadFd = fds[0];
  WriteFd = fds[1];
  SignalPipe.store(WriteFd);

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(HandledSignals); ++i) {
    sigaction(HandledSignals[i], nullptr, &PreviousActions[i]);
    // Started with nohup: the player asked for the game to outlive its terminal.
    if (HandledSignals[i] == SIGHUP && PreviousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(HandledSignals[i], &action, nullptr);
  }

  Notifier = std::make_unique<QSocketNotifier>(ReadFd, QSocketNotifier::Read);
  connect(Notifier.get(), &QSocketNotifier::activated, this, &TCloseSignals::Drain);
}

TCloseSignals::~TCloseSignals() {
  if (!Installed()) return;
  for (size_t i = 0; i < std::size(HandledSignals); ++i)
    sigaction(HandledSignals[i], &PreviousActions[i], nullptr);
  SignalPipe.store(-1);
  Notifier.reset();
  close(ReadFd);
  close(WriteFd);
}

void TCloseSignals::Drain() {
  unsigned char received[16];
  const ssize_t count = read(ReadFd, received, sizeof received);
  // A receiver may destroy this object; anything left wakes the notifier again.
  const QPointer<TCloseSignals> alive(this);
  for (ssize_t i = 0; i < count && alive; ++i) emit CloseRequested(received[i]);
}

}  // namespace pebblon
