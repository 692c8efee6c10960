#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/NotificationQueue.h"

namespace rs {

/// What the test doubles check about how they are used and how they answer: calls come on the
/// main thread; notifications are delivered from the frame loop's delivery pass, never while an
/// SDK call is running (no re-entrant answers); and each double's own rules (one start-up, one
/// video at a time, ...). Broken rules are collected as readable messages, not asserted, so a
/// test can show them. Main thread only.
class SdkContract {
 public:
  /// `queue` must outlive this object.
  explicit SdkContract(const NotificationQueue& queue) : queue_(queue) {}

  /// Marks one SDK call for its duration; checks the thread.
  class CallScope {
   public:
    CallScope(SdkContract& contract, std::string_view sdk, std::string_view call);
    ~CallScope() { --contract_.callDepth_; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    SdkContract& contract_;
  };

  /// Checks that a notification `name` of `sdk` is being delivered from the frame loop and not
  /// from inside an SDK call.
  void CheckDelivery(std::string_view sdk, std::string_view name);
  /// Records a broken rule.
  void Violation(std::string_view sdk, std::string_view message);

  /// Every broken rule so far, as "sdk: message".
  const std::vector<std::string>& Violations() const { return violations_; }
  void ClearViolations() { violations_.clear(); }
  /// True while an SDK call is running.
  bool InCall() const { return callDepth_ > 0; }

 private:
  const NotificationQueue& queue_;
  std::vector<std::string> violations_;
  int callDepth_ = 0;
};

}  // namespace rs
