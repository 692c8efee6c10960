// Counts every heap allocation at malloc, so that AllocationCounter sees what libraries allocate
// on their own (C libraries never pass through operator new) as well as operator new. Under the
// address checker its allocator reports each allocation to a hook; elsewhere this binary's own
// malloc family stands in front of the C library's.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace rs::detail {
extern std::atomic<uint64_t> gAllocationCount;
extern std::atomic<bool> gAllocationCountEnabled;
extern std::atomic<bool> gAllocationTracing;
}  // namespace rs::detail

namespace {

// The stack walk may allocate on its first use; those allocations are not traced again.
thread_local bool tTracing = false;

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

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer runtime's own entry (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, std::size_t),
                                                          void (*onFree)(const volatile void*));

namespace {
void OnAllocation(const volatile void*, std::size_t size) { Count(size); }
void OnFree(const volatile void*) {}

struct Install {
  Install() {
    __sanitizer_install_malloc_and_free_hooks(&OnAllocation, &OnFree);
    rs::detail::gAllocationCountEnabled = true;
  }
} gInstall;
}  // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
  Count(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  Count(size);
  return __libc_realloc(block, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  Count(size);
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : 12;  // ENOMEM
}
}  // extern "C"

namespace {
struct Enable {
  Enable() { rs::detail::gAllocationCountEnabled = true; }
} gEnable;
}  // namespace

#endif
