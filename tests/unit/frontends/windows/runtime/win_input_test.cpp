// win_input_test.cpp -- keys count only for the main window in front; joysticks
// that are not there give nothing.
#include "win_input.h"

#include "held_key.h"
#include "test_windows.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

namespace pebblon {
namespace {

TEST(WinInputTest, AHeldKeyDoesNotCountWhileTheMainWindowIsNotInFront) {
  THeldKey left(VK_LEFT);
  ASSERT_TRUE(THeldKey::Down(VK_LEFT)) << "the key state did not take the key";
  TWinInput input;
  EXPECT_FALSE(input.KeyDown(VK_LEFT)) << "no main window yet";
  // A message-only window is never the foreground window.
  TTestWindow main;
  input.SetWindow(main.Handle());
  ASSERT_NE(GetForegroundWindow(), main.Handle());
  EXPECT_FALSE(input.KeyDown(VK_LEFT));
}

TEST(WinInputTest, CodesOutsideTheVirtualKeysAreNeverDown) {
  // 0x125 would read as 0x25 (VK_LEFT) if passed on.
  THeldKey left(VK_LEFT);
  TWinInput input(GetForegroundWindow());
  for (uint16_t code : {uint16_t{0}, uint16_t{0xFF}, uint16_t{0x125}, uint16_t{0xFFFF}})
    EXPECT_FALSE(input.KeyDown(code)) << code;
}

TEST(WinInputTest, NoSuchJoystickGivesFalseAndLeavesTheReadingAlone) {
  TWinInput input;
  for (int32_t device : {-1, 2, 3, 16, INT32_MIN}) {
    TJoyReading reading{1, 2, 3, 4};
    EXPECT_FALSE(input.ReadJoystick(device, reading)) << device;
    EXPECT_EQ(reading.XPos, 1U);
    EXPECT_EQ(reading.YPos, 2U);
    EXPECT_EQ(reading.ZPos, 3U);
    EXPECT_EQ(reading.Buttons, 4U);
  }
  // Devices 0 and 1 are read when present; the test machine has none.
  for (int32_t device : {0, 1}) {
    JOYINFOEX info{};
    info.dwSize = sizeof(info);
    info.dwFlags = JOY_RETURNALL;
    if (joyGetPosEx(static_cast<UINT>(device), &info) == JOYERR_NOERROR) continue;
    TJoyReading reading{1, 2, 3, 4};
    EXPECT_FALSE(input.ReadJoystick(device, reading)) << device;
    EXPECT_EQ(reading.XPos, 1U);
    EXPECT_EQ(reading.Buttons, 4U);
  }
}

}  // namespace
}  // namespace pebblon
