/*
 * Stamps each design event with the clock's time and inserts it into an events database this
 * object owns.
 */
#include "platform/sdk/DesktopAnalytics.h"

#include <chrono>

#include "platform/core/Log.h"

namespace rs {

// An empty clock falls back to system time, in seconds since the epoch.
DesktopAnalytics::DesktopAnalytics(std::unique_ptr<EventsDatabase> database, Clock clock)
    : database_(std::move(database)), clock_(clock ? std::move(clock) : Clock(&DesktopAnalytics::SystemClock)) {
  RS_CHECK(database_ != nullptr, database_ = EventsDatabase::OpenInMemory(), "analytics: no event store given");
}

double DesktopAnalytics::SystemClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void DesktopAnalytics::RecordDesignEvent(std::string_view name, std::optional<float> value) {
  std::optional<double> stored;
  // Widening keeps the float's exact value, so 0.1f is stored as about 0.100000001.
  if (value) stored = static_cast<double>(*value);
  database_->Insert(clock_(), name, stored);
}

}  // namespace rs
