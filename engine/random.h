// random.h -- the game's one random source: splitmix64 with our own mappings.
//
// The raw generator and both mappings are written out here (no
// std::uniform_*_distribution), so that one seed gives the same game on
// every standard library: traces replay byte for byte.
#pragma once

#include <cstdint>

namespace pebblon {

class TRandom {
 public:
  void Seed(uint64_t seed) { State = seed; }

  // The next 64 raw bits (splitmix64).
  uint64_t Next();

  // Uniform over 0 .. n-1 for n > 0 (n <= 0 gives 0). Lemire's multiply-shift
  // on the top 32 raw bits, rejecting the few values that would bias it:
  // every result is exactly equally likely.
  int32_t RandomInt(int32_t n);

  // Uniform over [0, 1): the top 53 raw bits scaled by 2^-53.
  double RandomReal();

 private:
  uint64_t State = 0;
};

}  // namespace pebblon
