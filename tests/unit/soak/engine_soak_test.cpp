// engine_soak_test.cpp -- random whole games against the world's invariants.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "soak.h"

namespace pebblon::soak {
namespace {

// PEBBLON_SOAK_FRAMES and PEBBLON_SOAK_SEED let a longer soak, or another
// seed range, run without a rebuild.
uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

void Soak(int32_t players) {
  TSoakOptions options;
  options.Players = players;
  options.FirstSeed = FromEnvironment("PEBBLON_SOAK_SEED", 1);
  options.MinFrames = FromEnvironment("PEBBLON_SOAK_FRAMES", 500000);
  const TSoakResult result = RunSoak(options);
  std::cout << players << " player(s), seeds " << options.FirstSeed << ".." << result.LastSeed
            << ": " << result.Summary() << "\n";
  ASSERT_FALSE(result.Failure) << result.Failure->Report;
}

TEST(EngineSoak, OnePlayerGames) { Soak(1); }

TEST(EngineSoak, TwoPlayerGames) { Soak(2); }

}  // namespace
}  // namespace pebblon::soak
