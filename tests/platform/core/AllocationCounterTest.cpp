/*
 * Checks that each C and C++ way of taking heap memory counts as exactly one allocation and that
 * giving it back counts as none. Each table entry takes and frees one block, and the counter is
 * read on both sides of the call.
 */
#include "platform/core/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

namespace rs {
namespace {

// Kept where the compiler must believe someone reads it, so no allocation below is left out.
void* volatile gKept = nullptr;

TEST(AllocationCounterTest, CountsEveryWayOfTakingHeapMemoryOnce) {
  ASSERT_TRUE(AllocationCounter::Enabled());
  struct Case {
    const char* what;
    std::function<void()> allocateAndFree;
  };
  const Case cases[] = {
      {"malloc", [] { gKept = std::malloc(40); std::free(gKept); }},
      {"calloc", [] { gKept = std::calloc(4, 10); std::free(gKept); }},
      {"realloc of nothing", [] { gKept = std::realloc(nullptr, 40); std::free(gKept); }},
      {"aligned_alloc", [] { gKept = std::aligned_alloc(64, 128); std::free(gKept); }},
      {"posix_memalign", [] {
         // posix_memalign reports failure by its return value, so the block starts as null to keep
         // the free below valid in that case too.
         void* block = nullptr;
         if (posix_memalign(&block, 32, 64) == 0) gKept = block;
         std::free(block);
       }},
      {"operator new", [] { gKept = ::operator new(40); ::operator delete(gKept); }},
      {"operator new[]", [] { gKept = new char[40]; delete[] static_cast<char*>(gKept); }},
      {"aligned operator new", [] {
         // Memory taken with an explicit alignment has to go back through the delete that takes
         // the same alignment.
         gKept = ::operator new(40, std::align_val_t(64));
         ::operator delete(gKept, std::align_val_t(64));
       }},
  };
  for (const Case& c : cases) {
    const uint64_t before = AllocationCounter::Count();
    c.allocateAndFree();
    // Exactly 1 also rules out counting an operator new twice, once for itself and once for a
    // malloc beneath it.
    EXPECT_EQ(AllocationCounter::Count() - before, 1u) << c.what;
  }
  // Growing a block is taking memory again; freeing is not.
  void* block = std::malloc(16);
  // The malloc lies before this reading, so the one count expected belongs to the realloc.
  const uint64_t before = AllocationCounter::Count();
  block = std::realloc(block, 4096);
  std::free(block);
  EXPECT_EQ(AllocationCounter::Count() - before, 1u);
}

}  // namespace
}  // namespace rs
