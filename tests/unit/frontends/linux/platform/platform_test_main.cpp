// platform_test_main.cpp -- one offscreen QApplication and a private runtime folder per test process.
#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  // CTest runs each test in a process of its own, several at once: each gets
  // its own runtime folder, so lock files never meet.
  std::string runtime = "/tmp/pebblon-platform-test.XXXXXX";
  if (mkdtemp(runtime.data()) == nullptr) return 1;
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  QDir(QString::fromStdString(runtime)).removeRecursively();
  return result;
}
