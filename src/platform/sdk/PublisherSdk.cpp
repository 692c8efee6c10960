/*
 * Gives SDK implementations shared helpers that write a journal line and then run the handlers or
 * callback, so the journal shows a notification ahead of any calls its handlers make. The call
 * helpers only journal. Without a current journal the handlers still run, and no line is written.
 */
#include "platform/sdk/PublisherSdk.h"

#include "platform/sdk/Journal.h"

namespace rs {

std::string_view TrackingAuthorizationName(TrackingAuthorization status) {
  switch (status) {
    case TrackingAuthorization::NotDetermined:
      return "NotDetermined";
    case TrackingAuthorization::Restricted:
      return "Restricted";
    case TrackingAuthorization::Denied:
      return "Denied";
    case TrackingAuthorization::Authorized:
      return "Authorized";
  }
  // Reached only by a value outside the enumerators, for instance one cast from an integer.
  return "Unknown";
}

void PublisherSdk::DeliverLoaded(bool success, const PublisherError& error) {
  // Record also tests for a journal, but its JSON argument would already have been built by then;
  // this check avoids that cost.
  if (Journal::Enabled()) {
    Journal::Record(JournalSource::Publisher, "OnLoaded",
                    {{"success", success}, {"code", error.code}, {"error", error.name}});
  }
  loaded_.Emit(success, error);
}

void PublisherSdk::DeliverReady() {
  Journal::Record(JournalSource::Publisher, "OnReady");
  ready_.Emit();
}

void PublisherSdk::DeliverTrackingAuthorization(TrackingAuthorization status) {
  if (Journal::Enabled()) {
    Journal::Record(JournalSource::Publisher, "OnTrackingAuthorizationChanged",
                    {{"status", TrackingAuthorizationName(status)}});
  }
  trackingChanged_.Emit(status);
}

void PublisherSdk::DeliverLevelDone(std::string_view name, int level, const std::function<void()>& onDone) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Publisher, name, {{"level", level}});
  // An empty callback is allowed: the line is still journaled and nothing is called.
  if (onDone) onDone();
}

void PublisherSdk::JournalLevelCall(std::string_view name, int level) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Publisher, name, {{"level", level}});
}

void PublisherSdk::JournalQuery(std::string_view name, bool result) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Publisher, name, {{"result", result}});
}

void PublisherSdk::JournalCall(std::string_view name) { Journal::Record(JournalSource::Publisher, name); }

}  // namespace rs
