#pragma once
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"

namespace rs {

/// One design event as the game sent it.
struct FakeDesignEvent {
  /// The event name and its value, if it was sent with one.
  std::string name;
  std::optional<float> value;
};

/// The analytics SDK for tests: keeps the events in memory.
class FakeAnalytics : public AnalyticsSdk {
 public:
  /// Every event that was not refused (see AnalyticsSdk), in the order sent.
  const std::vector<FakeDesignEvent>& Events() const { return events_; }
  /// Events sent under `name`.
  int Count(std::string_view name) const;
  /// Forgets the events so far.
  void Clear() { events_.clear(); }

 protected:
  void RecordDesignEvent(std::string_view name, std::optional<float> value) override;

 private:
  std::vector<FakeDesignEvent> events_;
};

}  // namespace rs
