// random.cpp -- splitmix64 and the integer and real mappings.
#include "random.h"

namespace pebblon {

uint64_t TRandom::Next() {
  State += 0x9E3779B97F4A7C15ULL;
  uint64_t z = State;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int32_t TRandom::RandomInt(int32_t n) {
  if (n <= 0) return 0;
  const uint32_t range = static_cast<uint32_t>(n);
  uint64_t product = (Next() >> 32) * range;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < range) {
    // 2^32 mod range: the low values below it would make some results likelier.
    const uint32_t threshold = (0U - range) % range;
    while (low < threshold) {
      product = (Next() >> 32) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(product >> 32);
}

double TRandom::RandomReal() {
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace pebblon
