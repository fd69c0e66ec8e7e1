// round_setup.cpp -- NewRound: the big rocks and RockSpeed of a round.
#include "engine.h"

namespace pebblon {

namespace {

constexpr int32_t MaxBigRocks = 8;
constexpr int32_t BaseRockSpeed = 4096;
constexpr int32_t MaxRockSpeed = 8192;
constexpr int32_t RockSpeedStep = 512;

}  // namespace

void TEngine::NewRound() {
  const int32_t p = W.CurPlayer;
  W.RocksLeft[p] = 0;
  int32_t n = W.RoundNum[p] + 2;
  W.RockSpeed[p] = BaseRockSpeed;
  while (n > MaxBigRocks) {
    n -= 1;
    if (W.RockSpeed[p] < MaxRockSpeed) W.RockSpeed[p] += RockSpeedStep;
  }
  for (int32_t i = 1; i <= n; ++i) {
    // Drawn in this order (X before Y), then the rest as SpawnRock draws it.
    const int32_t x = RandomInt(W.FieldWidth);
    const int32_t y = RandomInt(W.FieldHeight);
    SpawnRock(i, rsBig, x, y);
    W.RocksLeft[p] += 1;
  }
  for (int32_t i = n + 1; i <= RockSlots; ++i) W.Rocks[p][i].Active = false;
}

}  // namespace pebblon
