// collisions_test.cpp -- hit boxes, splits, RocksLeft, the golden roll, scores, ship hits.
#include "engine_fixture.h"

namespace pebblon::test {
namespace {

using CollisionsTest = EngineTest;

struct THitCase {
  int32_t Size;
  int32_t DX;  // missile offset from the rock's centre
  int32_t DY;
  bool Hit;
};

class MissileHitBoxTest : public EngineTest, public ::testing::WithParamInterface<THitCase> {};

TEST_P(MissileHitBoxTest, StrictlyBelowTheBoundOnBothAxes) {
  const THitCase c = GetParam();
  PlaceRock(1, c.Size, 400000, 200000);
  PlaceMissile(1, 400000 + c.DX, 200000 + c.DY);
  // The position goes in as arguments; a hit shows as the missile's life dropping from the default
  // 10 to 0.
  engine.MissileHitTest(1, 400000 + c.DX, 200000 + c.DY);
  EXPECT_EQ(w.Missiles[1].TimeToLive == 0, c.Hit);
}

// The bounds are 15, 11 and 7 px (15360, 11264, 7168) for big, medium and small. A distance of
// exactly the bound misses, and both axes must be inside: one axis at 15360 misses even with the
// other at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissileHitBoxTest,
    ::testing::Values(THitCase{rsBig, 15359, 15359, true}, THitCase{rsBig, -15359, -15359, true},
                      THitCase{rsBig, 15360, 0, false}, THitCase{rsBig, 0, -15360, false},
                      THitCase{rsMedium, 11263, -11263, true}, THitCase{rsMedium, 11264, 0, false},
                      THitCase{rsSmall, 7167, 7167, true}, THitCase{rsSmall, 0, 7168, false},
                      THitCase{rsSmall, -7168, 0, false}));

struct TShipHitCase {
  int32_t Size;
  int32_t D;
  bool Hit;
};

class ShipHitBoxTest : public EngineTest, public ::testing::WithParamInterface<TShipHitCase> {};

TEST_P(ShipHitBoxTest, StrictlyBelowTheShipBound) {
  const TShipHitCase c = GetParam();
  PlaceRock(1, c.Size, 400000, 200000);
  engine.ShipCollisionTest(400000 + c.D, 200000 - c.D);
  EXPECT_EQ(w.ShipDestroyed, c.Hit);
  EXPECT_TRUE(rock(1).Active);  // the rock stays as it was
  EXPECT_EQ(rock(1).SizeClass, c.Size);
}

// Each ship bound is the missile bound plus 7 px: 22, 18 and 14 px, that is 22528, 18432 and
// 14336.
INSTANTIATE_TEST_SUITE_P(Cases, ShipHitBoxTest,
                         ::testing::Values(TShipHitCase{rsBig, 22527, true},
                                           TShipHitCase{rsBig, 22528, false},
                                           TShipHitCase{rsMedium, 18431, true},
                                           TShipHitCase{rsMedium, 18432, false},
                                           TShipHitCase{rsSmall, 14335, true},
                                           TShipHitCase{rsSmall, 14336, false}));

TEST_F(CollisionsTest, GoldenRockDestroysTheShipWithoutPointsOrSound) {
  PlaceRock(5, rsSmall, 1000, 1000, true);
  engine.ShipCollisionTest(1000, 1000);
  EXPECT_TRUE(w.ShipDestroyed);
  EXPECT_EQ(w.Score[1], 0);
  // No event at all: neither a sound nor a panel write may come from the collision test itself,
  // which just sets the flag.
  EXPECT_TRUE(host.Events.empty());
}

// Around the seam rock and missile are only 2000 units apart, but the test compares plain
// coordinates, 767000 against 1000, and sees no contact. The missile keeps its 10 frames.
TEST_F(CollisionsTest, NoHitAcrossTheWrapSeam) {
  PlaceRock(1, rsBig, FieldW - 1000, FieldH - 1000);
  PlaceMissile(1, 1000, 1000);
  engine.MissileHitTest(1, 1000, 1000);
  EXPECT_EQ(w.Missiles[1].TimeToLive, 10);
  engine.ShipCollisionTest(1000, FieldH - 1000);
  EXPECT_FALSE(w.ShipDestroyed);
}

TEST_F(CollisionsTest, LowestRockSlotWins) {
  PlaceRock(3, rsSmall, 100000, 100000);
  PlaceRock(7, rsSmall, 100000, 100000);
  PlaceMissile(1, 100000, 100000);
  engine.MissileHitTest(1, 100000, 100000);
  EXPECT_FALSE(rock(3).Active);
  EXPECT_TRUE(rock(7).Active);
  EXPECT_EQ(w.RocksLeft[1], 1);
}

TEST_F(CollisionsTest, BigRockSplitsIntoTwoMediumRocks) {
  w.Score[1] = 3;
  PlaceRock(2, rsBig, 300000, 200000);
  PlaceRock(3, rsBig, 10000, 10000);
  PlaceMissile(4, 300000, 200000);
  engine.MissileHitTest(4, 300000, 200000);
  EXPECT_EQ(w.Missiles[4].TimeToLive, 0);
  EXPECT_EQ(rock(2).SizeClass, rsMedium);
  EXPECT_EQ(rock(1).SizeClass, rsMedium);  // the lowest free slot
  for (const int32_t slot : {1, 2}) {
    EXPECT_TRUE(rock(slot).Active);
    EXPECT_EQ(rock(slot).X, 300000);
    EXPECT_EQ(rock(slot).Y, 200000);
    EXPECT_EQ(rock(slot).PrevX, 300000);
    EXPECT_FALSE(rock(slot).Golden);
  }
  // Two big rocks, one of them replaced by two pieces: 2 - 1 + 2 = 3.
  EXPECT_EQ(w.RocksLeft[1], 3);
  EXPECT_EQ(w.Score[1], 13);
  EXPECT_EQ(LastScoreText(1), "13");
  EXPECT_EQ(Sounds(seCrash), 1);
}

TEST_F(CollisionsTest, MediumRockSplitsIntoTwoSmallRocks) {
  PlaceRock(1, rsMedium, 300000, 200000);
  engine.MissileHitTest(1, 300000, 200000);
  EXPECT_EQ(rock(1).SizeClass, rsSmall);
  EXPECT_EQ(rock(2).SizeClass, rsSmall);
  EXPECT_FALSE(rock(2).Golden);  // round 1: never golden
  EXPECT_EQ(w.RocksLeft[1], 2);
  EXPECT_EQ(w.Score[1], 20);
}

TEST_F(CollisionsTest, SmallRockVanishesAndTheLastOneClearsTheRound) {
  PlaceRock(1, rsSmall, 300000, 200000);
  PlaceRock(2, rsSmall, 100000, 100000);
  PlaceRock(3, rsSmall, 50000, 50000, true);  // golden: does not count
  engine.MissileHitTest(1, 300000, 200000);
  EXPECT_FALSE(rock(1).Active);
  EXPECT_EQ(w.RocksLeft[1], 1);
  EXPECT_FALSE(w.RoundCleared);
  EXPECT_EQ(w.Score[1], 40);
  PlaceMissile(2, 100000, 100000);
  engine.MissileHitTest(2, 100000, 100000);
  EXPECT_EQ(w.RocksLeft[1], 0);
  // RoundCleared is set when RocksLeft reaches 0, though the golden rock in slot 3 is still there.
  EXPECT_TRUE(w.RoundCleared);
  EXPECT_EQ(w.Score[1], 80);
  EXPECT_EQ(Sounds(seCrash), 2);
}

TEST_F(CollisionsTest, GoldenRockSwallowsTheMissileAndStays) {
  sounds.CrashSounds = true;
  TRock& gold = PlaceRock(4, rsSmall, 200000, 200000, true);
  gold.DX = 77;
  // A copy is needed because gold refers to the live slot. The DX of 77 would change if the hit
  // respawned the rock with fresh velocities.
  const TRock before = gold;
  PlaceMissile(1, 200000, 200000);
  engine.MissileHitTest(1, 200000, 200000);
  EXPECT_EQ(w.Missiles[1].TimeToLive, 0);
  EXPECT_TRUE(rock(4).Active);
  EXPECT_EQ(rock(4).DX, before.DX);
  EXPECT_EQ(rock(4).X, before.X);
  EXPECT_EQ(w.Score[1], 0);
  EXPECT_EQ(w.RocksLeft[1], 0);
  EXPECT_EQ(CountEvents(THostEvent::ScoreText), 0);
  EXPECT_EQ(Sounds(seCrash), 1);
}

TEST_F(CollisionsTest, CrashSoundFollowsItsSwitch) {
  sounds.CrashSounds = false;
  PlaceRock(1, rsBig, 300000, 200000);
  engine.MissileHitTest(1, 300000, 200000);
  EXPECT_EQ(rock(2).SizeClass, rsMedium);
  EXPECT_EQ(Sounds(seCrash), 0);
}

TEST_F(CollisionsTest, SplitWithoutAFreeSlotAddsNoPieceNoCountNoPoints) {
  for (int32_t i = 1; i <= RockSlots; ++i) PlaceRock(i, rsBig, 10000 + i * 20000, 300000);
  // Rocks stand 20000 apart, more than the big bound of 15360, so the missile at 30000 reaches
  // slot 1 alone. The hit rock still shrinks, but with no slot for the second piece the count
  // stays 32 and no points are given.
  engine.MissileHitTest(1, 30000, 300000);  // slot 1 at x = 30000
  EXPECT_EQ(rock(1).SizeClass, rsMedium);
  EXPECT_EQ(w.RocksLeft[1], 32);
  EXPECT_EQ(w.Score[1], 0);
  EXPECT_EQ(Sounds(seCrash), 1);
}

// The golden roll: RandomInt(32) + 3 < RoundNum.
struct TGoldenCase {
  int32_t Round;
  int32_t MinGolden;  // of 640 medium splits
  int32_t MaxGolden;
};

// With draws of 0 to 31, RoundNum - 3 of the 32 values give gold, limited to none and all: round 3
// none, round 4 one (0 + 3 < 4), round 19 sixteen, round 35 all (31 + 3 < 35).
class GoldenRollTest : public EngineTest, public ::testing::WithParamInterface<TGoldenCase> {};

TEST_P(GoldenRollTest, SecondPieceGoldenByRound) {
  const TGoldenCase c = GetParam();
  w.RoundNum[1] = c.Round;
  int32_t golden = 0;
  for (int i = 0; i < 640; ++i) {
    // Clearing also zeroes RocksLeft; without it the counts below would add up over the 640 trials
    // and the second piece would not find slot 2 free.
    ClearRocks(1);
    PlaceRock(1, rsMedium, 300000, 200000);
    engine.MissileHitTest(1, 300000, 200000);
    EXPECT_FALSE(rock(1).Golden);  // the first piece never
    if (rock(2).Golden) {
      ++golden;
      EXPECT_EQ(w.RocksLeft[1], 1);
    } else {
      EXPECT_EQ(w.RocksLeft[1], 2);
    }
  }
  EXPECT_GE(golden, c.MinGolden);
  EXPECT_LE(golden, c.MaxGolden);
}

// The limits leave room for chance around 640 / 32 = 20 and 640 / 2 = 320, while the ends, where
// the roll cannot vary, allow one value only. The fixture's fixed seed makes a run repeatable.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenRollTest,
                         ::testing::Values(TGoldenCase{1, 0, 0}, TGoldenCase{3, 0, 0},
                                           TGoldenCase{4, 5, 40},     // 1 in 32: ~20
                                           TGoldenCase{19, 280, 360},  // 16 in 32: ~320
                                           TGoldenCase{35, 640, 640}, TGoldenCase{100, 640, 640}));

TEST_F(CollisionsTest, SpawnRockDrawsFreshVelocitiesWithinRockSpeed) {
  w.RockSpeed[1] = 8192;
  int32_t minD = 0, maxD = 0;
  for (int i = 0; i < 3000; ++i) {
    engine.SpawnRock(9, rsMedium, 1234, 5678);
    const TRock& r = rock(9);
    ASSERT_TRUE(r.Active);
    ASSERT_EQ(r.SizeClass, rsMedium);
    ASSERT_EQ(r.PrevX, 1234);
    ASSERT_EQ(r.PrevY, 5678);
    // Velocities span half of RockSpeed either way: 8192 / 2 = 4096, both ends included.
    ASSERT_GE(r.DX, -4096);
    ASSERT_LE(r.DX, 4096);
    ASSERT_GE(r.DY, -4096);
    ASSERT_LE(r.DY, 4096);
    ASSERT_GE(r.AnimCounter, 0);
    ASSERT_LE(r.AnimCounter, 47);
    ASSERT_GE(r.Spin, -2);
    ASSERT_LE(r.Spin, 2);
    minD = std::min({minD, r.DX, r.DY});
    maxD = std::max({maxD, r.DX, r.DY});
  }
  // 6000 velocities are drawn, so values within 96 of each end are practically sure to turn up if
  // the whole range is in use.
  EXPECT_LT(minD, -4000);  // the whole range is used
  EXPECT_GT(maxD, 4000);
}

TEST_F(CollisionsTest, MissileIsErasedCountedDownAndStillHitsOnItsLastFrame) {
  screen.RecordOps = true;
  PlaceRock(1, rsSmall, 300000, 200000);
  TMissile& m = PlaceMissile(2, 300000, 200000, 1);
  m.PrevX = 299000;
  m.PrevY = 190000;
  engine.MoveMissilesAndTest();
  EXPECT_FALSE(rock(1).Active);
  EXPECT_EQ(w.Score[1], 40);
  ASSERT_EQ(screen.Ops.size(), 1u);
  // One 3 x 3 erase at the previous place and nothing else: 299000 / 1024 is 291, less 1 gives
  // 290; 190000 / 1024 is 185, giving 184.
  EXPECT_EQ(screen.Ops[0], TScreenOp::Rect(299000 / 1024 - 1, 190000 / 1024 - 1, 3, 3));
}

TEST_F(CollisionsTest, TwoMissilesOnOneBigRockSplitItThenHitAPiece) {
  PlaceRock(1, rsBig, 300000, 200000);
  PlaceMissile(1, 300000, 200000);
  // 11000 off on both axes lies inside the big bound, 15360, and the medium bound, 11264. Missiles
  // are handled in slot order, so missile 2 already meets the pieces left by missile 1. The scores
  // add up as 10 + 20.
  PlaceMissile(2, 300000 + 11000, 200000 - 11000);
  engine.MoveMissilesAndTest();
  EXPECT_EQ(w.Missiles[1].TimeToLive, 0);
  EXPECT_EQ(w.Missiles[2].TimeToLive, 0);
  // Missile 2 hit medium piece 1, which split into two small rocks (slots 1, 3).
  EXPECT_EQ(rock(1).SizeClass, rsSmall);
  EXPECT_EQ(rock(2).SizeClass, rsMedium);
  EXPECT_EQ(rock(3).SizeClass, rsSmall);
  EXPECT_EQ(w.Score[1], 30);
  EXPECT_EQ(w.RocksLeft[1], 3);
}


TEST_F(CollisionsTest, MissileIsTestedAtTwentyPlacesAndDrawnAtTheFirstNineteen) {
  screen.RecordOps = true;
  w.ShieldCount = 250;
  ship().X = 700000;  // heading 0: the flight crosses the right edge
  ship().Heading = 0;
  w.FireReleased = true;
  host.HoldKeys({17});
  engine.ReadControls();
  // Released so that the 20 frames below launch no second missile.
  host.ReleaseAllKeys();
  // The 20th place, across the seam by the modulo wrap, holds a small rock.
  const int32_t lastX = 700000 + 20 * 10240 - FieldW;
  PlaceRock(1, rsSmall, lastX, ship().Y);
  std::vector<int32_t> drawnLeft;
  for (int32_t frame = 1; frame <= 20; ++frame) {
    screen.Ops.clear();
    engine.PlayFrame();
    for (const TScreenOp& op : screen.Ops) {
      if (op.Kind == TScreenOp::Missile) drawnLeft.push_back(op.Left);
    }
    EXPECT_EQ(rock(1).Active, frame < 20) << "frame " << frame;
  }
  std::vector<int32_t> expected;
  for (int32_t k = 1; k <= 19; ++k) {
    int32_t x = 700000 + k * 10240;
    // k = 7 is the first place across the edge: 771680 - 768000 = 3680, drawn at column 3 - 1 = 2.
    if (x > FieldW) x -= FieldW;
    expected.push_back(x / 1024 - 1);
  }
  EXPECT_EQ(drawnLeft, expected);
  EXPECT_EQ(w.Missiles[1].TimeToLive, 0);
  EXPECT_EQ(w.Score[1], 40);
}

// Within a frame: everything is erased where it was last drawn before the
// hits, and drawn after them, so a rock shot in this frame leaves no trace.
TEST_F(CollisionsTest, AFrameErasesThenTestsThenDraws) {
  screen.RecordOps = true;
  w.ShieldCount = 250;
  ship().PrevX = ship().X;
  ship().PrevY = ship().Y;
  PlaceRock(1, rsBig, 300 * 1024, 100 * 1024);
  // A positive DY moves up, so from 110 px the missile reaches 100 px in this frame; its restore
  // is still at 110.
  PlaceMissile(1, 300 * 1024, 100 * 1024 + 10240).DY = 10240;  // reaches the rock's centre
  engine.PlayFrame();
  struct TStep {
    TScreenOp::TKind Kind;
    TStrip Strip;
    int32_t Left, Top;
    bool operator==(const TStep&) const = default;
  };
  std::vector<TStep> steps;
  for (const TScreenOp& op : screen.Ops) steps.push_back({op.Kind, op.Strip, op.Left, op.Top});
  const TStrip none = TStrip::iship;  // the strip field of a restore
  // Restores come first, at the old places and sizes. Each sprite is then an And with its mask,
  // which clears its pixels, followed by an Or that fills them. Both pieces still sit at the
  // parent's centre, as they first move in the next frame.
  const std::vector<TStep> expected = {
      {TScreenOp::Restore, none, 375 - 13, 225 - 13},             // the ship
      {TScreenOp::Restore, none, 300 - 14, 100 - 14},             // the big rock
      {TScreenOp::Restore, none, 300 - 1, 110 - 1},               // the missile
      {TScreenOp::And, TStrip::irockmediummask, 300 - 10, 100 - 10},  // piece in slot 1
      {TScreenOp::Or, TStrip::irockmedium, 300 - 10, 100 - 10},
      {TScreenOp::And, TStrip::irockmediummask, 300 - 10, 100 - 10},  // piece in slot 2
      {TScreenOp::Or, TStrip::irockmedium, 300 - 10, 100 - 10},
      {TScreenOp::And, TStrip::ishipmask, 375 - 13, 225 - 13},    // no missile left to draw
      {TScreenOp::Or, TStrip::ishield, 375 - 13, 225 - 13}};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(screen.Repaints, 1u);
}

}  // namespace
}  // namespace pebblon::test
