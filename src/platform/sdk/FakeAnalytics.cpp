/*
 * Keeps design events in memory and counts them by exact, case-sensitive name. The name is copied
 * on recording, because a string_view does not own its text.
 */
#include "platform/sdk/FakeAnalytics.h"

#include <algorithm>

namespace rs {

int FakeAnalytics::Count(std::string_view name) const {
  return static_cast<int>(
      std::count_if(events_.begin(), events_.end(), [name](const FakeDesignEvent& e) { return e.name == name; }));
}

void FakeAnalytics::RecordDesignEvent(std::string_view name, std::optional<float> value) {
  events_.push_back(FakeDesignEvent{std::string(name), value});
}

}  // namespace rs
