// joysticks_test.cpp -- joyGetPos on SDL virtual joysticks: mapping, absence, hot-plug.
#include "joysticks.h"

#include "sdl_init.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace pebblon {
namespace {

// Checks how TJoysticks turns SDL's joystick state into Windows-style readings, using virtual
// sticks in place of hardware. The fixture opens its TJoysticks first, which brings up SDL's
// joystick subsystem, and Plug then attaches a device and keeps a handle to it. Tests set axes and
// buttons through that handle and look at what Read returns. SDL's device list is shared by the
// whole process, so each test has to remove its devices and give back its subsystem starts.
TEST(JoystickAxisTest, SdlRangeOntoWindowsRange) {
  // Expected values are the input plus 32768: -1 gives 32767 and 0 gives 32768, so there is no gap
  // or repeat at the centre.
  const struct {
    int16_t Sdl;
    uint32_t Windows;
  } cases[] = {{-32768, 0}, {-16384, 16384}, {-1, 32767}, {0, 32768}, {16383, 49151}, {32767, 65535}};
  for (const auto& c : cases) EXPECT_EQ(TJoysticks::AxisPosition(c.Sdl), c.Windows) << c.Sdl;
}

TEST(SdlInitTest, SdlLeavesSigtermAndSigintAlone) {
  ASSERT_TRUE(InitSdlSubsystem(SDL_INIT_JOYSTICK));  // brings up SDL's event subsystem too
  // SDL's event subsystem installs its own handlers for these two signals unless told not to;
  // Ctrl+C would then become a quit event instead of ending the process.
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << signalNumber;
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

class JoysticksTest : public testing::Test {
 protected:
  void SetUp() override {
    Joysticks.Open();
    ASSERT_TRUE(Joysticks.Available()) << SDL_GetError();
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the subsystem is still up here. Detaching index 0
    // repeatedly reaches every virtual stick because the later ones move down.
    for (SDL_Joystick* stick : Sticks) SDL_JoystickClose(stick);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
  }

  // Plugs in a virtual joystick; returns the handle that moves its stick.
  SDL_Joystick* Plug(int axes, int buttons) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    // A fatal ASSERT needs a void function, and this one returns the handle.
    EXPECT_GE(index, 0) << SDL_GetError();
    // SDL counts opens per device and returns the same object, so values set through this handle
    // are also seen by a handle opened elsewhere.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    EXPECT_NE(stick, nullptr) << SDL_GetError();
    Sticks.push_back(stick);
    return stick;
  }

  TJoysticks Joysticks;
  std::vector<SDL_Joystick*> Sticks;
};

// A reading the code under test never produces.
constexpr TJoyReading Untouched{111, 222, 333, 444};

bool Same(const TJoyReading& a, const TJoyReading& b) {
  return a.XPos == b.XPos && a.YPos == b.YPos && a.ZPos == b.ZPos && a.Buttons == b.Buttons;
}

TEST_F(JoysticksTest, ReadsAxesAndTheFirstTwoButtons) {
  SDL_Joystick* stick = Plug(3, 4);
  const struct {
    int16_t X, Y, Z;
    bool B1, B2, B3, B4;
    // Buttons is a bit mask: the first button counts 1 and the second 2, so both give 3. An axis
    // at 100 reads 32868.
    TJoyReading Expected;
  } cases[] = {
      {0, 0, 0, false, false, false, false, {32768, 32768, 32768, 0}},
      {-32768, 32767, -1, true, false, false, false, {0, 65535, 32767, 1}},
      {32767, -32768, 0, false, true, false, false, {65535, 0, 32768, 2}},
      {-16384, 16384, 100, true, true, false, false, {16384, 49152, 32868, 3}},
      {0, 0, 0, false, false, true, true, {32768, 32768, 32768, 0}},  // buttons 3, 4 unused
  };
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualAxis(stick, 0, c.X);
    SDL_JoystickSetVirtualAxis(stick, 1, c.Y);
    SDL_JoystickSetVirtualAxis(stick, 2, c.Z);
    SDL_JoystickSetVirtualButton(stick, 0, c.B1);
    SDL_JoystickSetVirtualButton(stick, 1, c.B2);
    SDL_JoystickSetVirtualButton(stick, 2, c.B3);
    SDL_JoystickSetVirtualButton(stick, 3, c.B4);
    // Starting afresh keeps a value left by the previous case from passing as this one's.
    TJoyReading reading = Untouched;
    ASSERT_TRUE(Joysticks.Read(0, reading));
    EXPECT_EQ(reading.XPos, c.Expected.XPos);
    EXPECT_EQ(reading.YPos, c.Expected.YPos);
    EXPECT_EQ(reading.ZPos, c.Expected.ZPos);
    EXPECT_EQ(reading.Buttons, c.Expected.Buttons);
  }
}

TEST_F(JoysticksTest, AMissingAxisReadsAsTheCentre) {
  SDL_Joystick* stick = Plug(2, 2);
  // SDL applies virtual values only at its next joystick update, which the test never requests, so
  // Read has to bring it about.
  SDL_JoystickSetVirtualAxis(stick, 0, -32768);
  TJoyReading reading = Untouched;
  ASSERT_TRUE(Joysticks.Read(0, reading));
  EXPECT_EQ(reading.XPos, 0u);
  EXPECT_EQ(reading.ZPos, 32768u);
}

TEST_F(JoysticksTest, AbsentDevicesFailAndLeaveTheReadingAlone) {
  // 0 and 1 are valid numbers with nothing plugged in; 2 and -1 are out of range.
  for (const int32_t device : {0, 1, 2, -1}) {
    TJoyReading reading = Untouched;
    EXPECT_FALSE(Joysticks.Read(device, reading)) << device;
    EXPECT_TRUE(Same(reading, Untouched)) << device;
  }
  Plug(2, 2);
  TJoyReading reading = Untouched;
  EXPECT_TRUE(Joysticks.Read(0, reading));
  reading = Untouched;
  EXPECT_FALSE(Joysticks.Read(1, reading));
  EXPECT_TRUE(Same(reading, Untouched));
  EXPECT_FALSE(Joysticks.Read(2, reading));  // only devices 0 and 1 exist for the game
}

TEST_F(JoysticksTest, UnplugAndPlugAgain) {
  Plug(2, 2);
  TJoyReading reading;
  ASSERT_TRUE(Joysticks.Read(0, reading));
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  reading = Untouched;
  EXPECT_FALSE(Joysticks.Read(0, reading));
  EXPECT_TRUE(Same(reading, Untouched));

  // The replacement is a new device to SDL, so Read must not cling to the one it had before.
  SDL_Joystick* stick = Plug(2, 2);
  SDL_JoystickSetVirtualAxis(stick, 0, 32767);
  ASSERT_TRUE(Joysticks.Read(0, reading));
  EXPECT_EQ(reading.XPos, 65535u);
}

TEST_F(JoysticksTest, TwoJoysticksAndTheSecondMovingUpWhenTheFirstGoes) {
  SDL_Joystick* first = Plug(2, 2);
  SDL_Joystick* second = Plug(2, 2);
  SDL_JoystickSetVirtualAxis(first, 0, -32768);
  SDL_JoystickSetVirtualAxis(second, 0, 32767);
  SDL_JoystickSetVirtualButton(second, 1, 1);
  TJoyReading reading;
  ASSERT_TRUE(Joysticks.Read(0, reading));
  EXPECT_EQ(reading.XPos, 0u);
  EXPECT_EQ(reading.Buttons, 0u);
  ASSERT_TRUE(Joysticks.Read(1, reading));
  EXPECT_EQ(reading.XPos, 65535u);
  EXPECT_EQ(reading.Buttons, 2u);

  // Device numbers follow SDL's current order, so the second stick becomes device 0 and number 1
  // falls empty.
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  ASSERT_TRUE(Joysticks.Read(0, reading));
  EXPECT_EQ(reading.XPos, 65535u);
  EXPECT_FALSE(Joysticks.Read(1, reading));
}

// The program opens its joysticks once its window is up: until then a
// joystick that is there reads as none, and a second Open changes nothing.
TEST(JoysticksOpenTest, ReadOnlyOnceOpenedAndOpenedOnce) {
  ASSERT_TRUE(InitSdlSubsystem(SDL_INIT_JOYSTICK)) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  {
    TJoysticks joysticks;
    TJoyReading reading = Untouched;
    EXPECT_FALSE(joysticks.Available());
    EXPECT_FALSE(joysticks.Read(0, reading));
    EXPECT_TRUE(Same(reading, Untouched));
    joysticks.Open();
    // Subsystem starts are counted. An extra one taken here and not given back would leave the
    // final check above zero.
    joysticks.Open();
    ASSERT_TRUE(joysticks.Available());
    EXPECT_TRUE(joysticks.Read(0, reading));
    EXPECT_EQ(reading.XPos, 32768u);
  }
  // The one subsystem start above outlives the object's own, opened once.
  EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

}  // namespace
}  // namespace pebblon
