#include "platform/physics/BulletHeap.h"

#include "platform/core/LibraryHeap.h"

#include <LinearMath/btAlignedAllocator.h>

namespace rs::detail {

namespace {

LibraryHeap& Heap() {
  static LibraryHeap* heap = new LibraryHeap;  // never destroyed: see LibraryHeap
  return *heap;
}

void* AllocateAligned(size_t size, int alignment) { return Heap().Allocate(size, static_cast<size_t>(alignment)); }
void* AllocatePlain(size_t size) { return Heap().Allocate(size); }
void FreeBlock(void* block) { Heap().Free(block); }

// A block Bullet took from malloc would be given back to the heap: the switch has to come before
// any Bullet object in the program, static ones included.
struct Installer {
  Installer() { BulletHeap::Install(); }
};
[[maybe_unused]] __attribute__((init_priority(101))) Installer gInstaller;

}  // namespace

void BulletHeap::Install() {
  [[maybe_unused]] static const bool installed = [] {
    btAlignedAllocSetCustom(&AllocatePlain, &FreeBlock);
    btAlignedAllocSetCustomAligned(&AllocateAligned, &FreeBlock);
    return true;
  }();
}

}  // namespace rs::detail
