#pragma once
#include <cstdint>

namespace rs {

/// Counts heap allocations at malloc (every malloc, calloc, realloc and aligned allocation, so
/// operator new and whatever a library allocates by itself), for the checks that play allocates
/// nothing per frame. Counting works only in binaries that link rs_alloc_counter (tests,
/// benchmarks); elsewhere Count() stays 0.
class AllocationCounter {
 public:
  /// Allocations since the process started (all threads).
  static uint64_t Count();
  /// True in a binary whose allocations are counted.
  static bool Enabled();
  /// While on, every counted allocation prints its call stack to stderr (addresses; addr2line
  /// names them), to find what allocates in a stretch that should not.
  static void SetTracing(bool on);
};

}  // namespace rs
