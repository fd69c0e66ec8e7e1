// world_rules_test.cpp -- direction tables, both wraps, the random source, NewShip.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "random.h"
#include "world_rules.h"

namespace pebblon {
namespace {

TEST(DirectionTables, FirstQuarterAndSymmetry) {
  std::array<int32_t, Headings> cosT{}, sinT{};
  MakeDirectionTables(cosT, sinT);
  const int32_t quarter[10] = {1024, 1008, 962, 887, 784, 658, 512, 350, 178, 0};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(cosT[i], quarter[i]) << "cos " << i;
    EXPECT_EQ(sinT[i], quarter[9 - i]) << "sin " << i;
  }
  for (int i = 0; i < Headings; ++i) {
    EXPECT_EQ(cosT[(i + 18) % 36], -cosT[i]) << i;
    EXPECT_EQ(sinT[(i + 18) % 36], -sinT[i]) << i;
  }
  EXPECT_EQ(cosT[6], 512);
  EXPECT_EQ(sinT[3], 512);
  EXPECT_EQ(cosT[9], 0);
  EXPECT_EQ(sinT[18], 0);
  EXPECT_EQ(cosT[18], -1024);
  EXPECT_EQ(sinT[27], -1024);  // heading 27 points down: DY negative moves down
}

struct TWrapCase {
  int32_t X, Y, DX, DY;
  int32_t EdgeX, EdgeY;      // after the edge wrap
  int32_t ModuloX, ModuloY;  // after the modulo wrap
};

class WrapTest : public ::testing::TestWithParam<TWrapCase> {};

TEST_P(WrapTest, BothWraps) {
  const TWrapCase c = GetParam();
  int32_t x = c.X, y = c.Y;
  EdgeWrap(x, y, c.DX, c.DY, 768000, 460800);
  EXPECT_EQ(x, c.EdgeX);
  EXPECT_EQ(y, c.EdgeY);
  x = c.X;
  y = c.Y;
  ModuloWrap(x, y, c.DX, c.DY, 768000, 460800);
  EXPECT_EQ(x, c.ModuloX);
  EXPECT_EQ(y, c.ModuloY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        // On the far edge exactly: stays.
        TWrapCase{768000, 460800, 0, 0, 768000, 460800, 768000, 460800},
        // One unit past the right edge: edge wrap to 0, modulo keeps the 1.
        TWrapCase{768000, 100, 1, 0, 0, 100, 1, 100},
        // Left from 1000 by 3000: the far edge, not 766000 (edge); 766000 (modulo).
        TWrapCase{1000, 100, -3000, 0, 768000, 100, 766000, 100},
        TWrapCase{767000, 100, 5000, 0, 0, 100, 4000, 100},
        // Positive DY moves up; past the top.
        TWrapCase{100, 500, 0, 2000, 100, 460800, 100, 459300},
        // Negative DY moves down; past the bottom.
        TWrapCase{100, 460000, 0, -2000, 100, 0, 100, 1200},
        TWrapCase{5000, 5000, 100, -100, 5100, 5100, 5100, 5100}));

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
  TRandom a, b, c;
  a.Seed(7);
  b.Seed(7);
  c.Seed(8);
  int32_t differ = 0;
  for (int i = 0; i < 100; ++i) {
    const int32_t va = a.RandomInt(768000);
    EXPECT_EQ(va, b.RandomInt(768000));
    differ += va != c.RandomInt(768000) ? 1 : 0;
  }
  EXPECT_GT(differ, 90);
}

TEST(Random, IntStaysInRangeAndCoversItEvenly) {
  TRandom r;
  r.Seed(1);
  for (const int32_t n : {1, 2, 5, 10, 48, 460800, 768000, 2147483647}) {
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = r.RandomInt(n);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
    }
  }
  // 100000 draws of RandomInt(10): each value within 5 % of 10000.
  std::array<int32_t, 10> counts{};
  for (int i = 0; i < 100000; ++i) counts[static_cast<size_t>(r.RandomInt(10))]++;
  for (const int32_t count : counts) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
}

TEST(Random, RealIsInUnitIntervalAndSpreads) {
  TRandom r;
  r.Seed(99);
  double sum = 0;
  std::set<int> tenths;
  for (int i = 0; i < 20000; ++i) {
    const double v = r.RandomReal();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    sum += v;
    tenths.insert(static_cast<int>(v * 10));
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
  EXPECT_EQ(tenths.size(), 10u);
}

TEST(NewShip, ReadiesTheShipAtTheCentreAtRest) {
  TShip ship{.X = 5, .Y = 6, .DX = 900, .DY = -900, .Heading = 17, .PrevX = 1, .PrevY = 2,
             .HyperspaceCount = 30, .Thrusting = true};
  NewShip(ship, 768000, 460800);
  EXPECT_EQ(ship.X, 384000);
  EXPECT_EQ(ship.Y, 230400);
  EXPECT_EQ(ship.DX, 0);
  EXPECT_EQ(ship.DY, 0);
  EXPECT_EQ(ship.Heading, 9);
  EXPECT_EQ(ship.PrevX, 384000);
  EXPECT_EQ(ship.PrevY, 230400);
  EXPECT_EQ(ship.HyperspaceCount, 0);
  EXPECT_FALSE(ship.Thrusting);
}

}  // namespace
}  // namespace pebblon
