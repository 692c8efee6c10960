#include "platform/store/SqliteHeap.h"

#include "platform/core/LibraryHeap.h"

#include <sqlite3.h>

#include <new>

namespace rs {

namespace {

LibraryHeap& Heap() {
  static LibraryHeap* heap = new LibraryHeap;  // never destroyed: see LibraryHeap
  return *heap;
}

void* Allocate(int size) {
  try {
    return Heap().Allocate(static_cast<size_t>(size), 8);
  } catch (const std::bad_alloc&) {
    return nullptr;  // SQLite reports SQLITE_NOMEM
  }
}
void FreeBlock(void* block) { Heap().Free(block); }
void* Reallocate(void* block, int size) { return Heap().Reallocate(block, static_cast<size_t>(size)); }
int SizeOf(void* block) { return static_cast<int>(LibraryHeap::SizeOf(block)); }
int RoundUp(int size) { return (size + 7) & ~7; }
int Start(void*) { return SQLITE_OK; }
void Stop(void*) {}

// Before main, so that no connection (tests open some by hand) comes before the switch.
struct Installer {
  Installer() { SqliteHeap::Install(); }
};
[[maybe_unused]] __attribute__((init_priority(101))) Installer gInstaller;

}  // namespace

void SqliteHeap::Install() {
  [[maybe_unused]] static const bool installed = [] {
    static const sqlite3_mem_methods methods{&Allocate, &FreeBlock, &Reallocate, &SizeOf,
                                             &RoundUp,  &Start,     &Stop,       nullptr};
    // Refused (SQLITE_MISUSE) once SQLite is in use: it then keeps its own allocator throughout.
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
}

}  // namespace rs
