// guard_probe.cpp -- a second program start for the guard tests: exit 1 if first, 0 if second.
#include "instance_guard.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  pebblon::TInstanceGuard guard(QString::fromLocal8Bit(argv[1]));
  return guard.Claim() ? 1 : 0;
}
