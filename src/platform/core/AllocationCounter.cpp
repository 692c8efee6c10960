/*
 * Holds the process-wide count and its two switches as constant-initialised atomics, valid even
 * while other static constructors run; the accessors just load or store them.
 */
#include "platform/core/AllocationCounter.h"

#include <atomic>

namespace rs {
namespace detail {
std::atomic<uint64_t> gAllocationCount{0};
std::atomic<bool> gAllocationCountEnabled{false};
std::atomic<bool> gAllocationTracing{false};
}  // namespace detail

uint64_t AllocationCounter::Count() { return detail::gAllocationCount.load(std::memory_order_relaxed); }
bool AllocationCounter::Enabled() { return detail::gAllocationCountEnabled.load(); }
void AllocationCounter::SetTracing(bool on) { detail::gAllocationTracing.store(on); }

}  // namespace rs
