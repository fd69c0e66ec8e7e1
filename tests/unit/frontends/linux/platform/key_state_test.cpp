// key_state_test.cpp -- the held-keys table fed with synthetic key events, offscreen.
#include "key_state.h"

#include "clock.h"
#include "message_pump.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace pebblon {
namespace {

// X11 keysyms and keycodes of a PC keyboard.
constexpr uint32_t XkControlL = 0xffe3, CodeControlL = 37;
constexpr uint32_t XkShiftL = 0xffe1, CodeShiftL = 50;
constexpr uint32_t XkShiftR = 0xffe2, CodeShiftR = 62;
constexpr uint32_t XkUp = 0xff52, CodeUp = 111;
constexpr uint32_t XkKp5 = 0xffb5, XkKpBegin = 0xff9d, CodeKp5 = 84;
constexpr uint32_t XkF1 = 0xffbe, CodeF1 = 67;
constexpr uint32_t XkA = 'a', CodeA = 38;

class KeyStateTest : public testing::Test {
 protected:
  void SetUp() override {
    Widget.resize(100, 100);
    Widget.show();
    Window = Widget.windowHandle();
    ASSERT_NE(Window, nullptr);
  }

  static void Send(QObject* target, QEvent::Type type, uint32_t keysym, uint32_t scanCode,
                   bool autoRepeat = false) {
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, scanCode, keysym, 0, QString(),
                    autoRepeat);
    QCoreApplication::sendEvent(target, &event);
  }
  void Press(uint32_t keysym, uint32_t scanCode, bool autoRepeat = false) {
    Send(Window, QEvent::KeyPress, keysym, scanCode, autoRepeat);
  }
  void Release(uint32_t keysym, uint32_t scanCode) {
    Send(Window, QEvent::KeyRelease, keysym, scanCode);
  }
  int KeysDown() const {
    int count = 0;
    for (int vk = 0; vk <= 0xffff; ++vk) count += Keys.IsDown(static_cast<uint16_t>(vk));
    return count;
  }

  QWidget Widget;
  QWindow* Window = nullptr;
  // Releases count at once here; the grace has tests of its own below.
  TKeyState Keys{std::chrono::milliseconds(0)};
};

TEST_F(KeyStateTest, PressAndReleaseInWindowsNumbering) {
  Press(XkControlL, CodeControlL);
  Press(XkUp, CodeUp);
  EXPECT_TRUE(Keys.IsDown(17));
  EXPECT_TRUE(Keys.IsDown(38));
  EXPECT_EQ(KeysDown(), 2);
  Release(XkControlL, CodeControlL);
  EXPECT_FALSE(Keys.IsDown(17));
  EXPECT_TRUE(Keys.IsDown(38));
  Release(XkUp, CodeUp);
  EXPECT_EQ(KeysDown(), 0);
}

TEST_F(KeyStateTest, OnlyTheWindowsCopyOfAnEventCounts) {
  // The same event also reaches the widget; there it must not press or release.
  Send(&Widget, QEvent::KeyPress, XkA, CodeA);
  EXPECT_FALSE(Keys.IsDown(65));
  Press(XkA, CodeA);
  Send(&Widget, QEvent::KeyRelease, XkA, CodeA);
  EXPECT_TRUE(Keys.IsDown(65));
}

TEST_F(KeyStateTest, ShortcutOverrideIsNoGameKey) {
  Send(Window, QEvent::ShortcutOverride, XkA, CodeA);
  EXPECT_EQ(KeysDown(), 0);
}

TEST_F(KeyStateTest, RepeatsNeitherPressNorStack) {
  Press(XkA, CodeA, /*autoRepeat=*/true);
  EXPECT_FALSE(Keys.IsDown(65));
  // A repeat X11 did not flag: still one key, gone with one release.
  Press(XkA, CodeA);
  Press(XkA, CodeA);
  Release(XkA, CodeA);
  EXPECT_FALSE(Keys.IsDown(65));
}

TEST_F(KeyStateTest, ReleaseFoundByScanCodeWhenNumLockChangedTheKeysym) {
  Press(XkKp5, CodeKp5);
  EXPECT_TRUE(Keys.IsDown(101));
  Release(XkKpBegin, CodeKp5);
  EXPECT_FALSE(Keys.IsDown(101));
}

TEST_F(KeyStateTest, BothShiftsCountAsOneKeyUntilBothAreUp) {
  Press(XkShiftL, CodeShiftL);
  Press(XkShiftR, CodeShiftR);
  Release(XkShiftL, CodeShiftL);
  EXPECT_TRUE(Keys.IsDown(16));
  Release(XkShiftR, CodeShiftR);
  EXPECT_FALSE(Keys.IsDown(16));
}

TEST_F(KeyStateTest, UnknownKeyDoesNothing) {
  Press(XkF1, CodeF1);
  EXPECT_EQ(KeysDown(), 0);
  Release(XkF1, CodeF1);
  EXPECT_EQ(KeysDown(), 0);
}

TEST_F(KeyStateTest, LosingTheFocusReleasesEveryKey) {
  Press(XkControlL, CodeControlL);
  Press(XkA, CodeA);
  QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
  QCoreApplication::sendEvent(qApp, &inactive);
  EXPECT_EQ(KeysDown(), 0);
}

TEST_F(KeyStateTest, KeysTypedIntoAPopupMenuAreNoGameKeys) {
  Press(XkControlL, CodeControlL);
  QMenu menu;
  menu.addAction(QStringLiteral("Item"));
  menu.popup(QPoint(0, 0));
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  Press(XkA, CodeA);
  EXPECT_FALSE(Keys.IsDown(65));
  // A key held before the menu opened still lets go.
  Release(XkControlL, CodeControlL);
  EXPECT_FALSE(Keys.IsDown(17));
  menu.close();
  Press(XkA, CodeA);
  EXPECT_TRUE(Keys.IsDown(65));
}

// Keys typed into another window of ours (the help) steer nothing; a key
// held in the game's window still lets go when its release goes elsewhere.
TEST_F(KeyStateTest, OnlyKeysPressedInTheGameWindowCount) {
  QWidget help;
  help.resize(50, 50);
  help.show();
  QWindow* helpWindow = help.windowHandle();
  ASSERT_NE(helpWindow, nullptr);
  Keys.SetGameWindow(&Widget);
  Press(XkControlL, CodeControlL);
  Send(helpWindow, QEvent::KeyPress, XkUp, CodeUp);
  EXPECT_FALSE(Keys.IsDown(38));
  EXPECT_TRUE(Keys.IsDown(17));
  Send(helpWindow, QEvent::KeyRelease, XkControlL, CodeControlL);
  EXPECT_FALSE(Keys.IsDown(17));
  Press(XkUp, CodeUp);
  EXPECT_TRUE(Keys.IsDown(38));
}

TEST_F(KeyStateTest, AnUnflaggedRepeatPairNeverShowsTheKeyUp) {
  // X11 repeats of a held key as Qt may deliver them: release, then press.
  TKeyState keys(std::chrono::seconds(5));
  Press(XkA, CodeA);
  for (int repeat = 0; repeat < 3; ++repeat) {
    Release(XkA, CodeA);
    EXPECT_TRUE(keys.IsDown(65)) << "between release and press of repeat " << repeat;
    Press(XkA, CodeA);
    EXPECT_TRUE(keys.IsDown(65));
  }
  // Focus loss does not wait for the grace.
  keys.ReleaseAll();
  EXPECT_FALSE(keys.IsDown(65));
}

TEST_F(KeyStateTest, AReleaseTakesEffectOnceTheGraceIsOver) {
  TKeyState keys(std::chrono::milliseconds(20));
  Press(XkA, CodeA);
  Press(XkControlL, CodeControlL);
  Release(XkA, CodeA);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FALSE(keys.IsDown(65));
  EXPECT_TRUE(keys.IsDown(17));
  // Pressed again later: down again, and one release still ends it.
  Press(XkA, CodeA);
  EXPECT_TRUE(keys.IsDown(65));
  Release(XkA, CodeA);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FALSE(keys.IsDown(65));
}

TEST_F(KeyStateTest, AWaitSleepingForTheReleaseWakesWhenItTakesEffect) {
  // A wait like "until the fire key is up" may sleep on a far deadline.
  TKeyState keys(std::chrono::milliseconds(20));
  TMessagePump pump;
  Press(XkA, CodeA);
  Release(XkA, CodeA);
  const uint32_t start = TimeMs();
  while (keys.IsDown(65) && TimeMs() - start < 5000) pump.PumpMessages(start + 5000);
  EXPECT_FALSE(keys.IsDown(65));
  EXPECT_LT(TimeMs() - start, 2500u);
}

}  // namespace
}  // namespace pebblon
