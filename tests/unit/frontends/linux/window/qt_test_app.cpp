// qt_test_app.cpp -- one QApplication for the window tests, with a private settings folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

namespace {

// The store's folder is read once per process: point it at a temporary
// folder before anything opens it, and clean it away after the run.
class TQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Config = std::make_unique<QTemporaryDir>();
    Runtime = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", Config->path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", Runtime->path().toUtf8());
    static int argc = 1;
    static char name[] = "window_test";
    static char* argv[] = {name, nullptr};
    App = std::make_unique<QApplication>(argc, argv);
    QFont::insertSubstitution("OCR A Extended", "OCRA");
  }
  void TearDown() override {
    App.reset();
    Runtime.reset();
    Config.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> Config;
  std::unique_ptr<QTemporaryDir> Runtime;
  std::unique_ptr<QApplication> App;
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
