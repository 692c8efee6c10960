// Replaces the global operator new so that AllocationCounter sees every heap allocation.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace rs::detail {
extern std::atomic<uint64_t> gAllocationCount;
extern std::atomic<bool> gAllocationCountEnabled;
extern std::atomic<bool> gAllocationTracing;
namespace {
// Sets the flag during static initialisation. Count does not consult it, so allocations are added
// to the total whether or not this has run.
struct EnableCounting {
  EnableCounting() { gAllocationCountEnabled = true; }
} gEnable;
}  // namespace
}  // namespace rs::detail

namespace {
// The stack walk may allocate on its first use; those allocations are not traced again.
thread_local bool tTracing = false;

// The trace uses a stack buffer, write and backtrace_symbols_fd because they need no heap memory
// of their own. Relaxed order is enough, as the counter is a plain tally that publishes no other
// data.
void Count(std::size_t size) {
  rs::detail::gAllocationCount.fetch_add(1, std::memory_order_relaxed);
  if (!rs::detail::gAllocationTracing.load(std::memory_order_relaxed) || tTracing) return;
  tTracing = true;
  char head[64];
  const int length = std::snprintf(head, sizeof head, "allocation of %zu bytes:\n", size);
  if (length > 0) (void)!write(2, head, static_cast<std::size_t>(length));
  void* frames[32];
  backtrace_symbols_fd(frames, backtrace(frames, 32), 2);
  tTracing = false;
}

void* CountedAlloc(std::size_t size) {
  Count(size);
  // malloc(0) may return null, which would be taken for exhaustion below; operator new owes its
  // caller a real pointer even for size 0.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  Count(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, as aligned_alloc may require: 100 bytes at 64 become
  // 163 / 64 * 64 = 128. Size 0 rounds to 0, so it gets one full unit.
  std::size_t rounded = (size + a - 1) / a * a;
  if (rounded == 0) rounded = a;
  if (void* p = std::aligned_alloc(a, rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the process, so failure is turned into the
  // null this form promises.
  try { return CountedAlloc(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try { return CountedAlloc(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return CountedAlignedAlloc(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAlignedAlloc(size, a); }
// Every form of delete ends in free, which accepts blocks from both malloc and aligned_alloc; size
// and alignment are not needed. A change of allocator above must be matched in all of these.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
