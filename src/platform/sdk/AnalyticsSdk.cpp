#include "platform/sdk/AnalyticsSdk.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/sdk/Journal.h"

namespace rs {

void AnalyticsSdk::Send(std::string_view name, std::optional<float> value) {
  if (Journal::Enabled()) {
    nlohmann::ordered_json args = {{"event", name}};
    if (value) args["value"] = *value;
    Journal::Record(JournalSource::Analytics, "DesignEvent", args);
  }
  // Neither can be stored meaningfully (SQLite turns NaN into "no value"), so they are refused
  // loudly instead of landing as a different event.
  if (name.empty()) {
    log::error("analytics: a design event without a name was dropped");
    return;
  }
  if (value && !std::isfinite(*value)) {
    log::error("analytics: design event '{}' with the non-finite value {} was dropped", name, *value);
    return;
  }
  RecordDesignEvent(name, value);
}

}  // namespace rs
