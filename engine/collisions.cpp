// collisions.cpp -- missiles against rocks, the ship against rocks, splits.
#include <cmath>
#include <cstdlib>

#include "engine.h"

namespace pebblon {

namespace {

// Hit-box half sizes by SizeClass (index 1..3), in units; strict "below".
constexpr int32_t MissileBound[4] = {0, 15360, 11264, 7168};
// Each bound is 7168 units wider than the missile's bound for the same size.
constexpr int32_t ShipBound[4] = {0, 22528, 18432, 14336};
constexpr int32_t BigPoints = 10;
constexpr int32_t MediumPoints = 20;
constexpr int32_t SmallPoints = 40;

// An unknown size counts as small, which keeps the index inside the bound tables.
int32_t SizeIndex(int32_t sizeClass) {
  return sizeClass >= rsBig && sizeClass <= rsSmall ? sizeClass : rsSmall;
}

bool Within(int32_t a, int32_t b, int32_t bound) {
  // 64-bit so that no pair of positions can overflow the difference.
  return std::llabs(static_cast<int64_t>(a) - b) < bound;
}

// Round to nearest, halves to even, in the default floating-point mode.
int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

// Despite its name this moves nothing: the caller has already moved the missiles. Time is taken
// off before the test, so a missile is still tested in its last frame.
void TEngine::MoveMissilesAndTest() {
  for (int32_t i = 1; i <= MissileSlots; ++i) {
    TMissile& m = W.Missiles[i];
    if (m.TimeToLive <= 0) continue;
    m.TimeToLive -= 1;
    EraseMissile(m);
    MissileHitTest(i, m.X, m.Y);
  }
}

// The first active rock in slot order takes the hit and the search ends, so one missile never hits
// two rocks.
void TEngine::MissileHitTest(int32_t missile, int32_t x, int32_t y) {
  const int32_t p = W.CurPlayer;
  auto& rocks = W.Rocks[p];
  for (int32_t i = 1; i <= RockSlots; ++i) {
    TRock& rock = rocks[i];
    if (!rock.Active) continue;
    const int32_t bound = MissileBound[SizeIndex(rock.SizeClass)];
    if (!Within(x, rock.X, bound) || !Within(y, rock.Y, bound)) continue;

    W.Missiles[missile].TimeToLive = 0;
    const int32_t rx = rock.X;
    const int32_t ry = rock.Y;
    if (rock.SizeClass == rsBig || rock.SizeClass == rsMedium) {
      // Must be read before SpawnRock, which overwrites this same slot and with it the size that
      // rock refers to.
      const bool big = rock.SizeClass == rsBig;
      const int32_t pieceSize = big ? rsMedium : rsSmall;
      SpawnRock(i, pieceSize, rx, ry);
      int32_t j = 1;
      while (j <= RockSlots && rocks[j].Active) ++j;
      // The first piece reuses the hit rock's slot and its place in RocksLeft, so only the second
      // is counted. With no free slot, one smaller rock remains and neither score nor count
      // changes.
      if (j <= RockSlots) {
        SpawnRock(j, pieceSize, rx, ry);
        if (!big && RandomInt(32) + 3 < W.RoundNum[p]) {
          // Set after SpawnRock, which clears the mark. A golden rock is left out of RocksLeft, so
          // a round can be cleared while it still flies; as a small rock it stops missiles but is
          // not destroyed.
          rocks[j].Golden = true;
        } else {
          W.RocksLeft[p] += 1;
        }
        W.Score[p] += big ? BigPoints : MediumPoints;
        ShowScore(p);
      }
    } else if (!rock.Golden) {
      rock.Active = false;
      W.RocksLeft[p] -= 1;
      if (W.RocksLeft[p] == 0) W.RoundCleared = true;
      W.Score[p] += SmallPoints;
      ShowScore(p);
    }
    PlayCrashSound();
    return;
  }
}

// Only raises the flag; the rock stays as it is, and RunGame acts on the flag after the frame.
void TEngine::ShipCollisionTest(int32_t x, int32_t y) {
  for (const TRock& rock : W.Rocks[W.CurPlayer]) {
    if (!rock.Active) continue;
    const int32_t bound = ShipBound[SizeIndex(rock.SizeClass)];
    if (Within(x, rock.X, bound) && Within(y, rock.Y, bound)) W.ShipDestroyed = true;
  }
}

void TEngine::SpawnRock(int32_t slot, int32_t sizeClass, int32_t x, int32_t y) {
  TRock& rock = W.Rocks[W.CurPlayer][slot];
  const int32_t speed = W.RockSpeed[W.CurPlayer];
  rock.Active = true;
  rock.Golden = false;
  rock.SizeClass = sizeClass;
  rock.PrevX = rock.X = x;
  rock.PrevY = rock.Y = y;
  const double r1 = RandomReal();
  // Centres the speed around zero: with speed 1000, a draw of 0.25 gives 250 - 500 = -250. The
  // order of the draws matters to any run that is to repeat from a seed.
  rock.DX = RoundHalfEven(r1 * speed - speed / 2);
  const double r2 = RandomReal();
  rock.DY = RoundHalfEven(r2 * speed - speed / 2);
  rock.AnimCounter = RandomInt(48);
  rock.Spin = RandomInt(5) - 2;
}

}  // namespace pebblon
