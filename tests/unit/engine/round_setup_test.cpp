// round_setup_test.cpp -- NewRound: big rocks and RockSpeed by round.
#include "engine_fixture.h"

namespace pebblon::test {
namespace {

// Runs NewRound for chosen round numbers and checks the rock table it leaves for the current
// player against the rock count and speed each row expects. A last test checks that the other
// player's rocks stay as they were.
struct TRoundCase {
  int32_t Round;
  int32_t BigRocks;
  int32_t Speed;
};

class NewRoundTest : public EngineTest, public ::testing::WithParamInterface<TRoundCase> {};

TEST_P(NewRoundTest, FillsTheTableForTheRound) {
  const TRoundCase c = GetParam();
  // Leftovers of an earlier round, golden ones too, must not survive.
  for (int32_t i = 1; i <= RockSlots; ++i) PlaceRock(i, rsSmall, 1000, 1000, i % 2 == 0);
  w.RoundNum[1] = c.Round;
  engine.NewRound();
  EXPECT_EQ(w.RocksLeft[1], c.BigRocks);
  EXPECT_EQ(w.RockSpeed[1], c.Speed);
  for (int32_t i = 1; i <= RockSlots; ++i) {
    const TRock& r = rock(i);
    if (i > c.BigRocks) {
      EXPECT_FALSE(r.Active) << i;
      continue;
    }
    EXPECT_TRUE(r.Active) << i;
    EXPECT_FALSE(r.Golden) << i;
    EXPECT_EQ(r.SizeClass, rsBig);
    EXPECT_GE(r.X, 0);
    EXPECT_LT(r.X, FieldW);
    EXPECT_GE(r.Y, 0);
    EXPECT_LT(r.Y, FieldH);
    EXPECT_EQ(r.PrevX, r.X);
    EXPECT_EQ(r.PrevY, r.Y);
    EXPECT_LE(std::abs(r.DX), c.Speed / 2);
    EXPECT_LE(std::abs(r.DY), c.Speed / 2);
  }
}

// The rows fit min(Round + 2, 8) big rocks and a speed of 4096 that gains 512 per round after
// round 6, up to 8192: round 13 gives 4096 + 7 * 512 = 7680.
INSTANTIATE_TEST_SUITE_P(Cases, NewRoundTest,
                         ::testing::Values(TRoundCase{1, 3, 4096}, TRoundCase{2, 4, 4096},
                                           TRoundCase{6, 8, 4096}, TRoundCase{7, 8, 4608},
                                           TRoundCase{13, 8, 7680}, TRoundCase{14, 8, 8192},
                                           TRoundCase{100, 8, 8192}));

TEST_F(EngineTest, NewRoundTouchesOnlyTheCurrentPlayer) {
  w.NumPlayers = 2;
  w.CurPlayer = 2;
  // PlaceRock fills the current player's table, so CurPlayer is 2 here and goes back to 1 before
  // NewRound runs.
  PlaceRock(1, rsMedium, 5, 6);
  w.CurPlayer = 1;
  w.RoundNum[1] = 1;
  engine.NewRound();
  EXPECT_EQ(w.Rocks[2][1].SizeClass, rsMedium);
  EXPECT_EQ(w.RocksLeft[2], 1);
}

}  // namespace
}  // namespace pebblon::test
