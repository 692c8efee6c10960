#pragma once
#include <optional>
#include <string_view>

namespace rs {

/// The analytics SDK: design events, a name with an optional value. Every event is journaled
/// (source "analytics", name "DesignEvent"). Main thread only; calls return at once.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  /// Sends the design event `name` without a value.
  void DesignEvent(std::string_view name) { Send(name, std::nullopt); }
  /// Sends the design event `name` with `value` (integer counts are converted to float).
  void DesignEvent(std::string_view name, float value) { Send(name, value); }

 protected:
  /// Stores or sends one event; `name` is not empty and `value`, when present, is finite.
  virtual void RecordDesignEvent(std::string_view name, std::optional<float> value) = 0;

 private:
  void Send(std::string_view name, std::optional<float> value);
};

}  // namespace rs
