#pragma once
#include <cstddef>
#include <memory_resource>
#include <mutex>

namespace rs {

/// A heap for one of the libraries we build on (Bullet, SQLite), so that their work in play
/// takes nothing from the system heap: freed blocks are kept in size classes and handed out
/// again, so a library that frees and allocates the same sizes again (a collider switched on, a
/// store transaction) allocates nothing new once it has held as much before. Each library has
/// its own heap, so one cannot take the room another keeps. New room comes through the global
/// operator new, so AllocationCounter sees whatever a heap has to fetch; blocks of more than
/// about kLargestKept bytes go to the system heap and back each time. Thread-safe. The heaps the
/// libraries use live until the process ends (libraries free their last blocks from static
/// destructors, in no known order).
class LibraryHeap {
 public:
  static constexpr size_t kLargestKept = 256 * 1024;

  LibraryHeap();
  /// Gives all its room back; every block must have been freed.
  ~LibraryHeap();
  LibraryHeap(const LibraryHeap&) = delete;
  LibraryHeap& operator=(const LibraryHeap&) = delete;

  /// A block of `size` bytes aligned to `alignment` (a power of two; less counts as 8). Throws
  /// std::bad_alloc.
  void* Allocate(size_t size, size_t alignment = 16);
  /// Gives back a block of Allocate or Reallocate; null is ignored.
  void Free(void* block);
  /// A block of `size` bytes holding the start of `block` (freed); nullptr, with `block` left as
  /// it is, when there is no room.
  void* Reallocate(void* block, size_t size);
  /// The size `block` was asked for.
  static size_t SizeOf(const void* block);

 private:
  std::mutex mutex_;
  std::pmr::unsynchronized_pool_resource pool_;
};

}  // namespace rs
