#pragma once
#include <cstdint>

namespace rs {

/// The engine-wide uniform random numbers. One generator for the whole process, seeded once at
/// start-up (from --seed, or the clock); same seed, same sequence on every build of the game.
class Random {
 public:
  /// Reseeds the engine-wide generator.
  static void Seed(uint64_t seed);
  /// The seed last given to Seed().
  static uint64_t CurrentSeed();
  /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1].
  static float Value();

 private:
  static uint64_t Next();
};

}  // namespace rs
