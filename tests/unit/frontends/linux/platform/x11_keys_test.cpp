// x11_keys_test.cpp -- the key state under a real X server (Xvfb), keys typed with xdotool.
//
// What synthetic events cannot show: the keysyms and keycodes X11 really
// sends, NumLock, menu shortcuts taken before the key reaches the window,
// and the server's auto-repeat of a held key.
#include "clock.h"
#include "key_state.h"
#include "message_pump.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace pebblon {
namespace {

void Xdotool(const QStringList& arguments) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
}

class X11KeysTest : public testing::Test {
 protected:
  void SetUp() override {
    Window.resize(200, 100);
    Window.show();
    Window.activateWindow();
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(Window.winId())});
    PumpFor(100);
  }

  void PumpFor(uint32_t ms) {
    const uint32_t start = TimeMs();
    do Pump.PumpMessages(start + ms);
    while (TimeMs() - start < ms);
  }
  // Pumps until the key reads as wanted, 3 s at most; returns what it read last.
  bool PumpUntil(uint16_t vk, bool down) {
    const uint32_t start = TimeMs();
    while (Keys.IsDown(vk) != down && TimeMs() - start < 3000) Pump.PumpMessages(TimeMs() + 10);
    return Keys.IsDown(vk);
  }

  QWidget Window;
  TMessagePump Pump;
  TKeyState Keys;
};

TEST_F(X11KeysTest, RealKeysInWindowsNumbering) {
  const struct {
    const char* Key;  // xdotool key name, or a bare number for a keycode
    uint16_t Vk;
  } cases[] = {
      {"Control_L", 17}, {"Control_R", 17}, {"Shift_R", 16}, {"Up", 38},   {"Left", 37},
      {"space", 32},     {"a", 65},         {"Return", 13},  {"Next", 34}, {"Delete", 46},
      {"KP_Enter", 13},  {"KP_Multiply", 106},
      {"84", 101},  // keypad 5 by keycode, NumLock off: KP_Begin
      {"91", 110},  // keypad Del / Decimal
  };
  for (const auto& c : cases) {
    Xdotool({QStringLiteral("keydown"), QString::fromLatin1(c.Key)});
    EXPECT_TRUE(PumpUntil(c.Vk, true)) << c.Key << " down";
    Xdotool({QStringLiteral("keyup"), QString::fromLatin1(c.Key)});
    EXPECT_FALSE(PumpUntil(c.Vk, false)) << c.Key << " up";
  }
}

TEST_F(X11KeysTest, KeypadFiveWithNumLockOnAndReleasedAfterNumLockChanged) {
  Xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
  Xdotool({QStringLiteral("keydown"), QStringLiteral("84")});  // KP_5 now
  EXPECT_TRUE(PumpUntil(101, true));
  Xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});  // the release comes as KP_Begin
  Xdotool({QStringLiteral("keyup"), QStringLiteral("84")});
  EXPECT_FALSE(PumpUntil(101, false));
}

TEST_F(X11KeysTest, AHeldKeyStaysDownThroughAutoRepeat) {
  Xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
  ASSERT_TRUE(PumpUntil(65, true));
  // X repeats after 660 ms, 25 times a second: look after every pump call.
  int upReadings = 0;
  const uint32_t start = TimeMs();
  while (TimeMs() - start < 2500) {
    Pump.PumpMessages(TimeMs() + 5);
    upReadings += !Keys.IsDown(65);
  }
  Xdotool({QStringLiteral("keyup"), QStringLiteral("a")});
  EXPECT_EQ(upReadings, 0);
  EXPECT_FALSE(PumpUntil(65, false));
}

TEST_F(X11KeysTest, AMenuShortcutIsNoGameKey) {
  QAction quit(QStringLiteral("&Quit game"));
  quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit.setShortcutContext(Qt::ApplicationShortcut);
  Window.addAction(&quit);
  int triggered = 0;
  QObject::connect(&quit, &QAction::triggered, [&] { ++triggered; });

  Xdotool({QStringLiteral("keydown"), QStringLiteral("Control_L")});
  EXPECT_TRUE(PumpUntil(17, true));  // Ctrl itself is the fire key
  Xdotool({QStringLiteral("keydown"), QStringLiteral("q")});
  PumpFor(200);
  EXPECT_EQ(triggered, 1);
  EXPECT_FALSE(Keys.IsDown(81));
  Xdotool({QStringLiteral("keyup"), QStringLiteral("q")});
  Xdotool({QStringLiteral("keyup"), QStringLiteral("Control_L")});
  EXPECT_FALSE(PumpUntil(17, false));
}

// Starts Xvfb on a free display; its pid, or 0.
pid_t StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    // -noreset: a server that resets as its last client leaves refuses the
    // next one for a moment. Abstract socket only: a filesystem socket can be
    // unlinked by another test's server ending on the same display number.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-noreset",
           "-nolisten", "tcp", "-nolisten", "unix", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string display;
  pollfd ready{fds[0], POLLIN, 0};
  char c;
  while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') display += c;
  close(fds[0]);
  if (pid < 0 || display.empty()) {
    if (pid > 0) kill(pid, SIGTERM);
    return 0;
  }
  setenv("DISPLAY", (":" + display).c_str(), 1);
  return pid;
}

}  // namespace
}  // namespace pebblon

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no X server.
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const pid_t xvfb = pebblon::StartXvfb();
  if (xvfb == 0) {
    std::fprintf(stderr, "x11_keys_test: could not start Xvfb\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  int result;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return result;
}
