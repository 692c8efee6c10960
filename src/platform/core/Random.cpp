#include "platform/core/Random.h"

namespace rs {

namespace {
// splitmix64 seeds xoshiro256**: a small, fast generator whose sequence is fixed by its
// definition, so a seed replays identically whatever the standard library is.
uint64_t gSeed = 0x9E3779B97F4A7C15ull;
uint64_t gState[4];

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct AutoSeed {
  AutoSeed() { Random::Seed(gSeed); }
} gAutoSeed;
}  // namespace

void Random::Seed(uint64_t seed) {
  gSeed = seed;
  uint64_t x = seed;
  for (uint64_t& s : gState) s = SplitMix(x);
}

uint64_t Random::CurrentSeed() { return gSeed; }

uint64_t Random::Next() {
  const uint64_t result = Rotl(gState[1] * 5, 7) * 9;
  const uint64_t t = gState[1] << 17;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach both ends of [0, 1].
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace rs
