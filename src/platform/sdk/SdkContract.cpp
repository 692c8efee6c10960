/*
 * Counts running SDK calls and checks deliveries against that count and the queue's state, logging
 * and storing each broken rule without stopping the caller.
 */
#include "platform/sdk/SdkContract.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace rs {

SdkContract::CallScope::CallScope(SdkContract& contract, std::string_view sdk, std::string_view call)
    : contract_(contract) {
  if (!contract.queue_.OnMainThread()) contract.Violation(sdk, fmt::format("{} called off the main thread", call));
  // Counted even after a violation, since the destructor always decrements.
  ++contract.callDepth_;
}

void SdkContract::CheckDelivery(std::string_view sdk, std::string_view name) {
  // The checks are independent, so one delivery can record several violations.
  if (!queue_.Delivering()) Violation(sdk, fmt::format("{} delivered outside the frame loop", name));
  if (callDepth_ > 0) Violation(sdk, fmt::format("{} delivered inside an SDK call", name));
  if (!queue_.OnMainThread()) Violation(sdk, fmt::format("{} delivered off the main thread", name));
}

void SdkContract::Violation(std::string_view sdk, std::string_view message) {
  log::warn("sdk contract: {}: {}", sdk, message);
  violations_.push_back(fmt::format("{}: {}", sdk, message));
}

}  // namespace rs
