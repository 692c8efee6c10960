#include "platform/core/LibraryHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RS_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define RS_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define RS_POISON(address, size) ((void)(address), (void)(size))
#define RS_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace rs {

namespace {

// In front of every block: what it was asked for, and where the pool's block starts.
struct Header {
  size_t size;
  uint32_t offset;
  uint32_t alignment;
};
static_assert(sizeof(Header) == 16);

// The pool's blocks are only sure to be 8-aligned; more is made by starting further in.
constexpr size_t kPoolAlignment = 8;

size_t PoolBytes(size_t size, size_t alignment) {
  return sizeof(Header) + (alignment - kPoolAlignment) + std::max<size_t>(size, 1);
}

Header& HeaderOf(const void* block) {
  return *reinterpret_cast<Header*>(static_cast<unsigned char*>(const_cast<void*>(block)) - sizeof(Header));
}

}  // namespace

// The pool takes its room from operator new (new_delete_resource), where it is counted.
LibraryHeap::LibraryHeap()
    : pool_(std::pmr::pool_options{.max_blocks_per_chunk = 0, .largest_required_pool_block = kLargestKept},
            std::pmr::new_delete_resource()) {}

LibraryHeap::~LibraryHeap() = default;

void* LibraryHeap::Allocate(size_t size, size_t alignment) {
  alignment = std::max(alignment, kPoolAlignment);
  const size_t total = PoolBytes(size, alignment);
  unsigned char* base = nullptr;
  {
    const std::lock_guard lock(mutex_);
    base = static_cast<unsigned char*>(pool_.allocate(total, kPoolAlignment));
  }
  RS_UNPOISON(base, total);
  const uintptr_t start = reinterpret_cast<uintptr_t>(base) + sizeof(Header);
  unsigned char* block = base + ((start + alignment - 1) / alignment * alignment - reinterpret_cast<uintptr_t>(base));
  HeaderOf(block) = Header{size, static_cast<uint32_t>(block - base), static_cast<uint32_t>(alignment)};
  return block;
}

void LibraryHeap::Free(void* block) {
  if (block == nullptr) return;
  const Header header = HeaderOf(block);
  unsigned char* base = static_cast<unsigned char*>(block) - header.offset;
  const size_t total = PoolBytes(header.size, header.alignment);
  // A kept block reads as freed memory to the address checker until it is handed out again.
  if (total <= kLargestKept) RS_POISON(base, total);
  const std::lock_guard lock(mutex_);
  pool_.deallocate(base, total, kPoolAlignment);
}

void* LibraryHeap::Reallocate(void* block, size_t size) {
  void* moved = nullptr;
  try {
    moved = Allocate(size, HeaderOf(block).alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::memcpy(moved, block, std::min(size, HeaderOf(block).size));
  Free(block);
  return moved;
}

size_t LibraryHeap::SizeOf(const void* block) { return HeaderOf(block).size; }

}  // namespace rs
