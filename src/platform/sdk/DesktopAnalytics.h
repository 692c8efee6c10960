#pragma once
#include <functional>
#include <memory>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/EventsDatabase.h"

namespace rs {

/// The desktop analytics SDK: every design event becomes a row of the local event file
/// (`rollstack events` prints them), stamped with the wall clock in UTC seconds since the epoch.
class DesktopAnalytics : public AnalyticsSdk {
 public:
  /// Returns UTC seconds since the Unix epoch.
  using Clock = std::function<double()>;

  /// Takes the store; `clock` (UTC seconds) defaults to the system clock.
  explicit DesktopAnalytics(std::unique_ptr<EventsDatabase> database, Clock clock = {});

  /// The event store, owned, alive as long as this object.
  EventsDatabase& Database() { return *database_; }

  /// The system clock in UTC seconds since the Unix epoch.
  static double SystemClock();

 protected:
  void RecordDesignEvent(std::string_view name, std::optional<float> value) override;

 private:
  std::unique_ptr<EventsDatabase> database_;
  Clock clock_;
};

}  // namespace rs
