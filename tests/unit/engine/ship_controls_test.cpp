// ship_controls_test.cpp -- ReadControls: thrust, turns, the fire latch, hyperspace, joysticks.
#include "engine_fixture.h"

namespace pebblon::test {
namespace {

// Drives ReadControls one poll at a time with chosen keys or joystick readings and checks what
// changes in the ship, missiles, score and sounds. The constructor sets a state in which fire and
// hyperspace are both accepted: latch released, no shield, a score that can pay for a launch.
// State carries over from one poll to the next, so an empty Poll between two presses acts as the
// key release that the fire latch needs.
class ControlsTest : public EngineTest {
 protected:
  ControlsTest() {
    w.FireReleased = true;
    w.ShieldCount = 0;
    w.Score[1] = 5;
  }
  // One poll with exactly these keys held.
  void Poll(std::initializer_list<uint16_t> keys) {
    host.HoldKeys(keys);
    engine.ReadControls();
  }
  int32_t LiveMissiles() const {
    int32_t n = 0;
    for (const TMissile& m : w.Missiles) n += m.TimeToLive > 0 ? 1 : 0;
    return n;
  }
};

struct TThrustCase {
  int32_t Heading;
  int32_t Frames;
  int32_t DX;
  int32_t DY;
};

class ThrustTest : public ControlsTest, public ::testing::WithParamInterface<TThrustCase> {};

TEST_P(ThrustTest, AddsTheDirectionAndClampsEachAxis) {
  const TThrustCase c = GetParam();
  ship().Heading = c.Heading;
  for (int i = 0; i < c.Frames; ++i) Poll({38});
  EXPECT_EQ(ship().DX, c.DX);
  EXPECT_EQ(ship().DY, c.DY);
  EXPECT_TRUE(ship().Thrusting);
}

// One poll adds 1024 along the heading and each axis stops at 9216, so nine polls along heading 0
// just reach the limit and 30 stay there. With 36 headings to a circle, heading 4 feeds both axes,
// and both end at 9216: the limit is per axis, not on the combined speed.
INSTANTIATE_TEST_SUITE_P(Cases, ThrustTest,
                         ::testing::Values(TThrustCase{0, 1, 1024, 0}, TThrustCase{0, 9, 9216, 0},
                                           TThrustCase{0, 30, 9216, 0}, TThrustCase{9, 1, 0, 1024},
                                           TThrustCase{9, 12, 0, 9216},
                                           TThrustCase{18, 40, -9216, 0},
                                           TThrustCase{27, 40, 0, -9216},
                                           // diagonal: each axis clamped on its own
                                           TThrustCase{4, 100, 9216, 9216}));

TEST_F(ControlsTest, ThrustIsRefusedInTheBonusRound) {
  w.InBonusRound = true;
  Poll({38});
  // The ship starts at heading 9, so an accepted thrust would show up in DY.
  EXPECT_EQ(ship().DY, 0);
  EXPECT_FALSE(ship().Thrusting);
}

struct TTurnCase {
  int32_t Heading;
  std::vector<uint16_t> Keys;
  int32_t Expected;
};

class TurnTest : public ControlsTest, public ::testing::WithParamInterface<TTurnCase> {};

TEST_P(TurnTest, TurnsOneStepAndWraps) {
  const TTurnCase c = GetParam();
  ship().Heading = c.Heading;
  // The keys are set one by one because Poll takes an initializer_list, which a vector cannot be
  // passed as.
  host.Keys.reset();
  for (const uint16_t k : c.Keys) host.Keys.set(k);
  engine.ReadControls();
  EXPECT_EQ(ship().Heading, c.Expected);
}

// Left adds one and right subtracts one, modulo 36: 35 goes to 0 and 0 goes to 35. Both keys
// together cancel.
INSTANTIATE_TEST_SUITE_P(Cases, TurnTest,
                         ::testing::Values(TTurnCase{9, {37}, 10}, TTurnCase{35, {37}, 0},
                                           TTurnCase{9, {39}, 8}, TTurnCase{0, {39}, 35},
                                           TTurnCase{5, {37, 39}, 5}));

TEST_F(ControlsTest, LaunchFromTheShipAlongItsHeading) {
  ship().Heading = 0;
  w.ShieldCount = 240;
  Poll({17});
  const TMissile& m = w.Missiles[1];
  EXPECT_EQ(m.TimeToLive, 20);
  EXPECT_EQ(m.X, ship().X);
  EXPECT_EQ(m.Y, ship().Y);
  EXPECT_EQ(m.PrevX, ship().X);
  EXPECT_EQ(m.PrevY, ship().Y);
  EXPECT_EQ(m.DX, 10240);
  EXPECT_EQ(m.DY, 0);
  EXPECT_EQ(w.ShieldCount, 0);  // the first launch ends the shield
  EXPECT_EQ(Sounds(sePhaser), 1);
  EXPECT_EQ(w.Score[1], 4);
  EXPECT_EQ(LastScoreText(1), "4");
  EXPECT_FALSE(w.FireReleased);
}

TEST_F(ControlsTest, LaunchCostsNothingBelowOneAndInTheBonusRound) {
  w.Score[1] = 0;
  Poll({17});
  EXPECT_EQ(w.Score[1], 0);
  EXPECT_EQ(LastScoreText(1), "0");  // the panel is written even at 0

  host.Events.clear();
  w.Score[1] = 7;
  w.InBonusRound = true;
  // The latch is still closed from the launch at score 0; without this empty poll the next press
  // would launch nothing and the count would stay at 1.
  Poll({});
  Poll({17});
  EXPECT_EQ(LiveMissiles(), 2);
  EXPECT_EQ(w.Score[1], 7);
  EXPECT_EQ(CountEvents(THostEvent::ScoreText), 0);
}

TEST_F(ControlsTest, PhaserSoundFollowsItsSwitch) {
  sounds.PhaserSounds = false;
  Poll({17});
  EXPECT_EQ(LiveMissiles(), 1);
  EXPECT_EQ(Sounds(sePhaser), 0);
}

TEST_F(ControlsTest, FireLatchNeedsAReleaseBetweenLaunches) {
  Poll({17});
  Poll({17});
  Poll({17});
  EXPECT_EQ(LiveMissiles(), 1);
  // Holding the key and pressing the joystick button launches nothing new.
  controls.Joystick1 = 1;
  host.Joysticks[0] = TJoyReading{.XPos = 32768, .YPos = 32768, .ZPos = 0, .Buttons = 1};
  Poll({17});
  EXPECT_EQ(LiveMissiles(), 1);
  // The button has to go up as well as the key: both feed the same fire input, and either one
  // still held would keep the latch closed.
  host.Joysticks[0]->Buttons = 0;
  Poll({});
  Poll({17});
  EXPECT_EQ(LiveMissiles(), 2);
  EXPECT_EQ(w.Missiles[2].TimeToLive, 20);  // the lowest free slot
}

TEST_F(ControlsTest, FireHeldAtTheFirstPollAfterStartDoesNotFire) {
  w.FireReleased = false;  // as at program start
  Poll({17});
  EXPECT_EQ(LiveMissiles(), 0);
  Poll({});
  Poll({17});
  EXPECT_EQ(LiveMissiles(), 1);
}

TEST_F(ControlsTest, AllSlotsBusyUsesUpThePressAndCostsNothing) {
  for (int32_t i = 1; i <= MissileSlots; ++i) PlaceMissile(i, 0, 0, 5);
  Poll({17});
  EXPECT_EQ(w.Score[1], 5);
  EXPECT_EQ(Sounds(sePhaser), 0);
  // The press closes the latch even though no missile left, which is why freeing slot 4 below does
  // not help until fire is released and pressed again.
  EXPECT_FALSE(w.FireReleased);
  w.Missiles[4].TimeToLive = 0;
  Poll({17});  // still the same press
  EXPECT_EQ(w.Missiles[4].TimeToLive, 0);
  Poll({});
  Poll({17});
  EXPECT_EQ(w.Missiles[4].TimeToLive, 20);
}

TEST_F(ControlsTest, HyperspaceIsRefusedUnderShieldAndInTheBonusRound) {
  w.ShieldCount = 1;
  Poll({32});
  // Both outcomes are checked because a failed jump also leaves HyperspaceCount at 0 and shows
  // only in ShipDestroyed.
  EXPECT_EQ(ship().HyperspaceCount, 0);
  EXPECT_FALSE(w.ShipDestroyed);
  w.ShieldCount = 0;
  w.InBonusRound = true;
  Poll({32});
  EXPECT_EQ(ship().HyperspaceCount, 0);
  EXPECT_FALSE(w.ShipDestroyed);
  EXPECT_EQ(Sounds(seHyperspace), 0);
}

// Fire is handled before hyperspace in one call. The launch sets ShieldCount from 200 to 0, so the
// shield no longer refuses the jump; in the other order no try could ever succeed.
TEST_F(ControlsTest, FireAndHyperspaceUnderShieldLaunchThenJump) {
  w.ShieldCount = 200;
  // Repeat until a jump succeeds (a failed one is 1 in 10).
  for (int tries = 0; tries < 20 && ship().HyperspaceCount == 0; ++tries) {
    w.ShieldCount = 200;
    w.ShipDestroyed = false;
    w.FireReleased = true;
    for (TMissile& m : w.Missiles) m.TimeToLive = 0;
    Poll({17, 32});
    EXPECT_EQ(w.Missiles[1].TimeToLive, 20);
  }
  EXPECT_EQ(ship().HyperspaceCount, 50);
}

TEST_F(ControlsTest, AJumpOrAFailedJumpStillThrustsAndTurnsInTheSameCall) {
  bool jumped = false, failed = false;
  // The outcome is random, so the loop runs until both kinds have been seen. At one failure in
  // ten, 60 tries without any failure have a chance of about 0.2 percent.
  for (int i = 0; i < 60 && !(jumped && failed); ++i) {
    // A fresh ship clears HyperspaceCount and the speed; after a successful jump the next poll
    // would otherwise be ignored.
    ship() = TShip{.X = 1234, .Y = 5678, .Heading = 9};
    w.ShipDestroyed = false;
    Poll({32, 38, 37});
    jumped |= ship().HyperspaceCount == 50;
    failed |= w.ShipDestroyed;
    EXPECT_EQ(ship().DY, 1024);  // thrust along heading 9, taken before the turn
    EXPECT_EQ(ship().Heading, 10);
  }
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(failed);
}

TEST_F(ControlsTest, HyperspaceJumpsOrFailsOneInTen) {
  int32_t failures = 0;
  const int32_t tries = 2000;
  for (int i = 0; i < tries; ++i) {
    ship().X = 1234;
    ship().Y = 5678;
    ship().DX = 300;
    ship().DY = -200;
    // Needed before each try, since controls are ignored while the count is above 0. The key stays
    // down across all tries, so hyperspace has no release latch like the one for fire.
    ship().HyperspaceCount = 0;
    w.ShipDestroyed = false;
    Poll({32});
    if (w.ShipDestroyed) {
      ++failures;
      EXPECT_EQ(ship().X, 1234);  // destroyed where it stands
      EXPECT_EQ(ship().HyperspaceCount, 0);
    } else {
      EXPECT_EQ(ship().HyperspaceCount, 50);
      EXPECT_GE(ship().X, 0);
      EXPECT_LT(ship().X, FieldW);
      EXPECT_GE(ship().Y, 0);
      EXPECT_LT(ship().Y, FieldH);
      EXPECT_EQ(ship().DX, 300);
      EXPECT_EQ(ship().DY, -200);
    }
  }
  // About 200 failures are expected with a standard deviation near 13.4, so the accepted range of
  // 141 to 259 is more than four deviations wide on each side.
  EXPECT_GT(failures, tries / 10 - 60);
  EXPECT_LT(failures, tries / 10 + 60);
  // Only a successful jump plays the sound; a failed one is silent here.
  EXPECT_EQ(Sounds(seHyperspace), tries - failures);
}

TEST_F(ControlsTest, ControlsAreIgnoredInHyperspace) {
  ship().HyperspaceCount = 3;
  w.FireReleased = true;
  Poll({17, 38, 37});
  EXPECT_EQ(LiveMissiles(), 0);
  EXPECT_EQ(ship().DY, 0);
  EXPECT_EQ(ship().Heading, 9);
  // Fire is held in this poll, which would normally close the latch.
  EXPECT_TRUE(w.FireReleased);  // not touched either
}

TEST_F(ControlsTest, HyperspaceLastsFiftyFramesWithSoundAtJumpAndReturn) {
  w.ShieldCount = 0;
  // Find a seed-independent successful jump.
  for (int i = 0; i < 20 && ship().HyperspaceCount == 0; ++i) {
    w.ShipDestroyed = false;
    Poll({32});
  }
  // The frame checks below mean nothing without a jump in progress, so the test stops here if the
  // loop found none.
  ASSERT_EQ(ship().HyperspaceCount, 50);
  ASSERT_FALSE(w.ShipDestroyed);
  // The hyperspace key is still down from the loop and must not act again when the ship returns.
  host.ReleaseAllKeys();
  // Drops the sound of the jump itself, so the one counted at frame 50 is the sound of the return.
  host.Events.clear();
  screen.RecordOps = true;
  for (int frame = 1; frame <= 50; ++frame) {
    // Drawing is judged per frame, while the sound events pile up: their count stays 0 through
    // frame 49 and becomes 1 at frame 50.
    screen.Ops.clear();
    engine.PlayFrame();
    bool shipDrawn = false;
    for (const TScreenOp& op : screen.Ops) {
      shipDrawn |= op.Kind == TScreenOp::Or && op.Strip == TStrip::iship;
    }
    EXPECT_EQ(shipDrawn, frame == 50) << "frame " << frame;
    EXPECT_EQ(Sounds(seHyperspace), frame == 50 ? 1 : 0) << "frame " << frame;
  }
}

struct TJoyCase {
  uint32_t X, Y, Buttons;
  int32_t Heading;  // after the poll, from 9
  int32_t DY;       // after the poll, from 0
  int32_t Missiles;
  bool Jumped;      // jump or failed jump
};

class JoystickTest : public ControlsTest, public ::testing::WithParamInterface<TJoyCase> {};

TEST_P(JoystickTest, DerivesTheFiveInputs) {
  const TJoyCase c = GetParam();
  // The choice counts from 1 and the devices from 0, so choice 2 reads Joysticks[1].
  controls.Joystick1 = 2;
  host.Joysticks[1] = TJoyReading{.XPos = c.X, .YPos = c.Y, .ZPos = 0, .Buttons = c.Buttons};
  Poll({});
  EXPECT_EQ(ship().Heading, c.Heading);
  EXPECT_EQ(ship().DY, c.DY);
  EXPECT_EQ(LiveMissiles(), c.Missiles);
  // Either outcome proves that the button was read, because a jump fails at random.
  EXPECT_EQ(ship().HyperspaceCount > 0 || w.ShipDestroyed, c.Jumped);
}

// The limits are strict: left is X below 16384, right is X above 49152 and forward is Y below
// 6554. Each is tested with the value on both sides of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickTest,
    ::testing::Values(TJoyCase{32768, 32768, 0, 9, 0, 0, false},
                      TJoyCase{16383, 32768, 0, 10, 0, 0, false},  // left
                      TJoyCase{16384, 32768, 0, 9, 0, 0, false},   // exactly: neither
                      TJoyCase{49152, 32768, 0, 9, 0, 0, false},
                      TJoyCase{49153, 32768, 0, 8, 0, 0, false},   // right
                      TJoyCase{32768, 6553, 0, 9, 1024, 0, false},  // forward: thrust
                      TJoyCase{32768, 6554, 0, 9, 0, 0, false},
                      TJoyCase{32768, 32768, 1, 9, 0, 1, false},    // button 1: fire
                      TJoyCase{32768, 32768, 2, 9, 0, 0, true},     // button 2: hyperspace
                      TJoyCase{32768, 32768, 4, 9, 0, 0, false}));  // other buttons unused

TEST_F(ControlsTest, FailedOrUnchosenJoystickGivesNoInput) {
  controls.Joystick1 = 1;  // device 0 absent: the query fails
  Poll({});
  EXPECT_EQ(host.JoystickQueries, 1u);
  EXPECT_EQ(ship().Heading, 9);  // not "pushed left and forward"
  EXPECT_EQ(ship().DY, 0);
  controls.Joystick1 = 0;
  host.Joysticks[0] = TJoyReading{};  // would read as left and forward
  Poll({});
  EXPECT_EQ(host.JoystickQueries, 1u);  // choice 0: not queried at all
  EXPECT_EQ(ship().Heading, 9);
}

// The two sticks are pushed opposite ways, so reading the wrong one would turn player 2 from 9 to
// 10 instead of 8.
TEST_F(ControlsTest, EachPlayerUsesOwnJoystickChoiceAndTheSameKeys) {
  w.NumPlayers = 2;
  w.CurPlayer = 2;
  w.Ships[2].Heading = 9;
  controls.Joystick1 = 1;
  controls.Joystick2 = 2;
  host.Joysticks[0] = TJoyReading{.XPos = 0, .YPos = 32768, .ZPos = 0, .Buttons = 0};
  host.Joysticks[1] = TJoyReading{.XPos = 65535, .YPos = 32768, .ZPos = 0, .Buttons = 0};
  Poll({});
  EXPECT_EQ(w.Ships[2].Heading, 8);  // joystick #2 pushed right
  Poll({37});                         // the shared left key
  EXPECT_EQ(w.Ships[2].Heading, 8);  // left key and right stick cancel
}

}  // namespace
}  // namespace pebblon::test
