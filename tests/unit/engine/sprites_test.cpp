// sprites_test.cpp -- which strip, frame and rectangle; PrevX/PrevY, rotation, thrust.
#include "engine_fixture.h"

namespace pebblon::test {
namespace {

// Base of the drawing tests. World places are in units of 1024 to a pixel, and sprites are
// centred: the expected left and top are the pixel less half the sprite, for example 100 - 14 = 86
// for the 29 pixel big rock.
class SpritesTest : public EngineTest {
 protected:
  SpritesTest() { screen.RecordOps = true; }
  // And and Or build the two halves of one masked draw: the mask first cuts the shape out of the
  // background, then the image is merged into the hole. The expected lists keep that order.
  static TScreenOp And(TStrip s, int32_t f, int32_t l, int32_t t) {
    return TScreenOp::Step(TScreenOp::And, s, f, l, t);
  }
  static TScreenOp Or(TStrip s, int32_t f, int32_t l, int32_t t) {
    return TScreenOp::Step(TScreenOp::Or, s, f, l, t);
  }
};

TEST_F(SpritesTest, RocksDrawByClassAndEraseWhereLastDrawn) {
  // AnimCounter advances two counts per image, so 7 shows frame 3 and the 46 below shows frame 23.
  TRock& big = PlaceRock(1, rsBig, 100 * 1024, 50 * 1024);
  big.AnimCounter = 7;
  // The extra 1023 units are cut off: the rock is still at pixel 200, and 200 - 10 gives the left
  // edge 190.
  TRock& medium = PlaceRock(3, rsMedium, 200 * 1024 + 1023, 60 * 1024);
  medium.AnimCounter = 46;
  PlaceRock(4, rsSmall, 300 * 1024, 70 * 1024);
  // Division rounds towards zero, so -500 becomes pixel 0 and the left edge -6; rounding down
  // would give -7. A golden rock uses the small mask with an image strip of its own.
  TRock& gold = PlaceRock(5, rsSmall, -500, 80 * 1024, true);  // -500 is pixel 0
  gold.AnimCounter = 2;
  PlaceRock(6, rsBig, 0, 0, true).Active = false;  // inactive: untouched
  engine.DrawRocks();
  const std::vector<TScreenOp> expected = {
      And(TStrip::irockbigmask, 3, 86, 36),      Or(TStrip::irockbig, 3, 86, 36),
      And(TStrip::irockmediummask, 23, 190, 50), Or(TStrip::irockmedium, 23, 190, 50),
      And(TStrip::irocksmallmask, 0, 294, 64),   Or(TStrip::irocksmall, 0, 294, 64),
      And(TStrip::irocksmallmask, 1, -6, 74),    Or(TStrip::igrock, 1, -6, 74)};
  EXPECT_EQ(screen.Ops, expected);

  // Without this the list would still begin with the drawing steps.
  screen.Ops.clear();
  // Erasing at the new X would start at 90 instead of 86 and leave part of the old image standing.
  big.X += 5000;  // moved since: the erase uses the place last drawn
  engine.EraseRocks();
  const std::vector<TScreenOp> erased = {
      TScreenOp::Rect(86, 36, 29, 29), TScreenOp::Rect(190, 50, 21, 21),
      TScreenOp::Rect(294, 64, 13, 13), TScreenOp::Rect(-6, 74, 13, 13)};
  EXPECT_EQ(screen.Ops, erased);
}

struct TAnimCase {
  int32_t Counter, Spin, After;
};

class RotationTest : public SpritesTest, public ::testing::WithParamInterface<TAnimCase> {};

// The counter runs 0..47 and wraps both ways: 47 + 2 gives 1, and 0 - 2 gives 46.
TEST_P(RotationTest, StepsModulo48AfterDrawing) {
  const TAnimCase c = GetParam();
  TRock& r = PlaceRock(1, rsSmall, 1024, 1024);
  r.AnimCounter = c.Counter;
  r.Spin = c.Spin;
  engine.DrawRocks();
  EXPECT_EQ(r.AnimCounter, c.After);
  // For 47 this is frame 23; had the step come before the draw, it would be frame 0.
  EXPECT_EQ(screen.Ops[0].Frame, c.Counter / 2);  // the frame before the step
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationTest,
                         ::testing::Values(TAnimCase{47, 2, 1}, TAnimCase{0, -2, 46},
                                           TAnimCase{10, 0, 10}, TAnimCase{46, 1, 47},
                                           TAnimCase{1, -1, 0}));

TEST_F(SpritesTest, RockRecordsThePlaceDrawn) {
  TRock& r = PlaceRock(1, rsBig, 5000, 6000);
  // Values that differ from X and Y, so the test fails if drawing does not record them. The place
  // is kept in full units, not rounded to a pixel.
  r.PrevX = 1;
  r.PrevY = 2;
  engine.DrawRocks();
  EXPECT_EQ(r.PrevX, 5000);
  EXPECT_EQ(r.PrevY, 6000);
}

TEST_F(SpritesTest, MissilesCopiedPlainAndRecorded) {
  PlaceMissile(2, 10 * 1024, 20 * 1024).PrevX = 0;
  PlaceMissile(5, 30 * 1024, 40 * 1024, 0);  // free slot: not drawn
  engine.DrawMissiles();
  // A missile takes one step with no mask. The assertion also guards the index below.
  ASSERT_EQ(screen.Ops.size(), 1u);
  EXPECT_EQ(screen.Ops[0], TScreenOp::Step(TScreenOp::Missile, TStrip::imissile, 0, 9, 19));
  EXPECT_EQ(w.Missiles[2].PrevX, 10 * 1024);
}

struct TShipCase {
  bool Thrusting;
  int32_t Shield;
  TStrip Mask;
  TStrip Image;
};

class ShipDrawTest : public SpritesTest, public ::testing::WithParamInterface<TShipCase> {};

// Thrust alone picks the mask; thrust and shield together pick the image. Any shield count above 0
// shows the shield, whether 1 or 250.
TEST_P(ShipDrawTest, ImageByShieldAndThrust) {
  const TShipCase c = GetParam();
  ship().X = 100 * 1024;
  ship().Y = 200 * 1024;
  ship().Heading = 12;
  ship().Thrusting = c.Thrusting;
  w.ShieldCount = c.Shield;
  engine.DrawShip(false);
  const std::vector<TScreenOp> expected = {And(c.Mask, 12, 87, 187), Or(c.Image, 12, 87, 187)};
  EXPECT_EQ(screen.Ops, expected);
  EXPECT_FALSE(ship().Thrusting);  // the flame shows once per thrust
  EXPECT_EQ(Sounds(seThrust), c.Thrusting ? 1 : 0);
  EXPECT_EQ(ship().PrevX, 100 * 1024);
  EXPECT_EQ(ship().PrevY, 200 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShipDrawTest,
    ::testing::Values(TShipCase{false, 0, TStrip::ishipmask, TStrip::iship},
                      TShipCase{false, 1, TStrip::ishipmask, TStrip::ishield},
                      TShipCase{true, 0, TStrip::ishipfiremask, TStrip::ishipfire},
                      TShipCase{true, 250, TStrip::ishipfiremask, TStrip::ishieldfire}));

TEST_F(SpritesTest, ThrustSoundFollowsItsSwitch) {
  sounds.ThrustSounds = false;
  ship().Thrusting = true;
  engine.DrawShip(false);
  // The flame is still drawn, as the second step after its mask; the switch silences only the
  // sound.
  EXPECT_EQ(screen.Ops[1].Strip, TStrip::ishipfire);
  EXPECT_EQ(Sounds(seThrust), 0);
}

TEST_F(SpritesTest, ShipInHyperspaceIsNotDrawnAndKeepsItsLastPlace) {
  ship().PrevX = 1000;
  ship().PrevY = 2000;
  ship().Thrusting = true;
  ship().HyperspaceCount = 3;
  engine.DrawShip(false);
  EXPECT_TRUE(screen.Ops.empty());
  EXPECT_EQ(ship().PrevX, 1000);
  // The thrust flag is cleared by an actual draw, so it survives while the ship is hidden.
  EXPECT_TRUE(ship().Thrusting);
  engine.EraseShip(false);  // still erased where it was last drawn
  // The old place 1000, 2000 is pixel 0, 1; less 13 on each axis that gives -13, -12.
  EXPECT_EQ(screen.Ops, std::vector<TScreenOp>{TScreenOp::Rect(-13, -12, 27, 27)});
}

// Opposite is the mirrored debris image, 17 - Frame, over the 18 images 0..17.
struct TCrashCase {
  int32_t Frame;
  int32_t Opposite;
};

class CrashDrawTest : public SpritesTest, public ::testing::WithParamInterface<TCrashCase> {};

// One piece is drawn at the ship's place and two more 13 pixels away, up left and down right.
// Those two share a strip, the second with the mirrored image, so 5 goes with 12.
TEST_P(CrashDrawTest, ThreePiecesAndTheirThreeErasures) {
  const TCrashCase c = GetParam();
  ship().X = 100 * 1024;
  ship().Y = 200 * 1024;
  ship().Heading = c.Frame;
  engine.DrawShip(true);
  const std::vector<TScreenOp> drawn = {
      And(TStrip::icrashmask1, c.Frame, 87, 187), Or(TStrip::icrash1, c.Frame, 87, 187),
      And(TStrip::icrashmask2, c.Frame, 74, 174), Or(TStrip::icrash2, c.Frame, 74, 174),
      And(TStrip::icrashmask2, c.Opposite, 100, 200), Or(TStrip::icrash2, c.Opposite, 100, 200)};
  EXPECT_EQ(screen.Ops, drawn);
  screen.Ops.clear();
  // Relies on the place recorded by the draw above, and clears a 27 pixel square for each of the
  // three pieces.
  engine.EraseShip(true);
  const std::vector<TScreenOp> erased = {TScreenOp::Rect(87, 187, 27, 27),
                                         TScreenOp::Rect(74, 174, 27, 27),
                                         TScreenOp::Rect(100, 200, 27, 27)};
  EXPECT_EQ(screen.Ops, erased);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashDrawTest,
                         ::testing::Values(TCrashCase{0, 17}, TCrashCase{17, 0},
                                           TCrashCase{5, 12}));

}  // namespace
}  // namespace pebblon::test
