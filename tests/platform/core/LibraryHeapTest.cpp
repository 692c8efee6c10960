/*
 * Checks a heap that keeps freed blocks and hands them out again: reuse takes no new memory,
 * blocks are aligned and stay apart, and resizing keeps the contents. Each test has its own heap
 * and returns its blocks before that heap goes away. Builds with the address checker also test
 * that kept blocks are marked as freed.
 */
#include "platform/core/LibraryHeap.h"

#include "platform/core/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace rs {
namespace {

// Ten sizes from 1 byte to 200000, so TakeBlocks(heap, 40) takes 400 blocks.
constexpr size_t kSizes[] = {1, 16, 24, 100, 424, 1024, 4096, 6000, 60000, 200000};

std::vector<void*> TakeBlocks(LibraryHeap& heap, int each) {
  std::vector<void*> blocks;
  for (int i = 0; i < each; ++i) {
    for (size_t size : kSizes) blocks.push_back(heap.Allocate(size));
  }
  return blocks;
}

TEST(LibraryHeapTest, BlocksFreedAreHandedOutAgainWithoutTakingMemory) {
  LibraryHeap heap;
  // This sets the peak at 40 blocks of each size; the counted rounds ask for no more than that, so
  // the freed blocks can serve them all.
  std::vector<void*> blocks = TakeBlocks(heap, 40);
  for (void* block : blocks) heap.Free(block);
  blocks.clear();
  // Growth of this vector would be counted as well, so it gets its full room before the first
  // reading. The rounds fill it directly for the same reason, as TakeBlocks would build a new
  // vector.
  blocks.reserve(40 * std::size(kSizes));
  const uint64_t before = AllocationCounter::Count();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 40; ++i) {
      for (size_t size : kSizes) blocks.push_back(heap.Allocate(size));
    }
    for (void* block : blocks) heap.Free(block);
    blocks.clear();
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  // Room beyond what was ever held is fetched, and counted.
  blocks = TakeBlocks(heap, 80);
  EXPECT_GT(AllocationCounter::Count() - before, 0u);
  for (void* block : blocks) heap.Free(block);
}

TEST(LibraryHeapTest, BlocksAreAlignedAsAskedAndDoNotOverlap) {
  LibraryHeap heap;
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  for (size_t alignment : {1, 8, 16, 32, 64, 256}) {
    for (size_t size : kSizes) {
      auto* block = static_cast<unsigned char*>(heap.Allocate(size, alignment));
      // Even a request for alignment 1 must come back on an 8-byte boundary.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % std::max<size_t>(alignment, 8), 0u) << size << " " << alignment;
      EXPECT_EQ(LibraryHeap::SizeOf(block), size);
      // Each block is filled with its own index, and the marks are read only after all are
      // written, so an overlap reaching an end byte shows up. Six alignments by ten sizes make 60
      // blocks, so no mark repeats.
      std::memset(block, static_cast<int>(blocks.size() & 0xff), size);
      blocks.emplace_back(block, size);
    }
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, size] = blocks[i];
    EXPECT_EQ(block[0], static_cast<unsigned char>(i & 0xff));
    EXPECT_EQ(block[size - 1], static_cast<unsigned char>(i & 0xff));
    heap.Free(block);
  }
  heap.Free(nullptr);
}

TEST(LibraryHeapTest, ReallocateKeepsTheStartInEitherDirection) {
  LibraryHeap heap;
  auto* block = static_cast<char*>(heap.Allocate(10, 32));
  std::memcpy(block, "0123456789", 10);
  // No alignment is passed here, so the heap has to remember the 32 from the first request.
  block = static_cast<char*>(heap.Reallocate(block, 5000));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "0123456789", 10), 0);
  EXPECT_EQ(LibraryHeap::SizeOf(block), 5000u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
  // Shrinking keeps just the first 4 bytes, and the reported size must follow the new request.
  block = static_cast<char*>(heap.Reallocate(block, 4));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "0123", 4), 0);
  EXPECT_EQ(LibraryHeap::SizeOf(block), 4u);
  heap.Free(block);
}

#if defined(__SANITIZE_ADDRESS__)
// Kept blocks are not the address checker's to quarantine: the heap marks them freed itself, so a
// use after free inside a library is still caught.
TEST(LibraryHeapTest, AFreedBlockReadsAsFreedUntilHandedOutAgain) {
  LibraryHeap heap;
  void* block = heap.Allocate(200);
  EXPECT_FALSE(__asan_address_is_poisoned(block));
  heap.Free(block);
  EXPECT_TRUE(__asan_address_is_poisoned(block));
  // Offset 199 is the last of the 200 bytes, so the mark has to reach both ends of the block.
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(block) + 199));
  void* again = heap.Allocate(200);
  // The mark must be lifted up to the last byte, or a valid write there would be reported as an
  // error.
  EXPECT_FALSE(__asan_address_is_poisoned(static_cast<char*>(again) + 199));
  heap.Free(again);
}
#endif

}  // namespace
}  // namespace rs
