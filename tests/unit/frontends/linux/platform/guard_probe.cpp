// guard_probe.cpp -- a second program start for the guard tests: exit 1 if
// first, 0 if second. Says the lock's folder, and why it runs unguarded if it does.
#include "instance_guard.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  pebblon::TInstanceGuard guard(QString::fromLocal8Bit(argv[1]));
  const bool first = guard.Claim();
  std::printf("folder: %s\nproblem: %s\n", qUtf8Printable(guard.LockFolder()),
              qUtf8Printable(guard.Problem()));
  return first ? 1 : 0;
}
