/*
 * Plays a scripted publisher SDK: each call is journaled, logged and checked against the contract,
 * and its answer is posted to the queue rather than given inside the call. Initialize leads to the
 * loaded and then the ready notification, and readySent_ is what later level calls are checked
 * against. LevelCompleted and LevelFailed share one path, which either posts the callback or parks
 * it in held_ until it is released. Violations are recorded and, apart from a repeated Initialize,
 * the call carries on as usual.
 */
#include "platform/sdk/FakePublisher.h"

#include <fmt/format.h>

namespace rs {

namespace {
constexpr std::string_view kSdk = "publisher";
}  // namespace

FakePublisher::FakePublisher(NotificationQueue& queue, SdkContract& contract) : queue_(queue), contract_(contract) {
  // Subscribed first, so these checks run before any handler of the game.
  Loaded().Subscribe([this](bool, const PublisherError&) { contract_.CheckDelivery(kSdk, "OnLoaded"); });
  Ready().Subscribe([this] { contract_.CheckDelivery(kSdk, "OnReady"); });
  TrackingAuthorizationChanged().Subscribe(
      [this](TrackingAuthorization) { contract_.CheckDelivery(kSdk, "OnTrackingAuthorizationChanged"); });
}

void FakePublisher::SetStartResult(bool success, PublisherError error) {
  startSuccess_ = success;
  startError_ = std::move(error);
}

void FakePublisher::Initialize() {
  SdkContract::CallScope call(contract_, kSdk, "Initialize");
  JournalCall("Initialize");
  calls_.emplace_back("Initialize");
  // A second call is still logged, but posts nothing, so the notifications are not sent twice.
  if (initialized_) {
    contract_.Violation(kSdk, "Initialize called twice");
    return;
  }
  initialized_ = true;
  // The delay is read now, but the result and sendsReady_ are read when the function runs.
  queue_.PostAfter(startDelay_, [this] {
    DeliverLoaded(startSuccess_, startSuccess_ ? PublisherError{} : startError_);
    // Ready depends on sendsReady_ alone: a scripted failed start is still followed by ready
    // unless that is switched off.
    if (!sendsReady_) return;
    // Set before the delivery, so a ready handler can call LevelStarted at once without a
    // violation.
    readySent_ = true;
    DeliverReady();
  });
}

void FakePublisher::LevelStarted(int level) {
  SdkContract::CallScope call(contract_, kSdk, "LevelStarted");
  JournalLevelCall("LevelStarted", level);
  calls_.push_back(fmt::format("LevelStarted {}", level));
  levelsStarted_.push_back(level);
  if (!readySent_) contract_.Violation(kSdk, "LevelStarted before the ready notification");
  if (level < 0) contract_.Violation(kSdk, fmt::format("LevelStarted with the negative level {}", level));
}

void FakePublisher::LevelCompleted(int level, std::function<void()> onDone) {
  LevelDone("LevelCompleted", "OnLevelCompletedDone", level, std::move(onDone));
}

void FakePublisher::LevelFailed(int level, std::function<void()> onDone) {
  LevelDone("LevelFailed", "OnLevelFailedDone", level, std::move(onDone));
}

// Common body of the two level-end calls; callName goes to the log and the checks, notification
// names the later callback. A missing callback is a violation, yet its entry is still held or
// posted like the others.
void FakePublisher::LevelDone(std::string_view callName, std::string_view notification, int level,
                              std::function<void()> onDone) {
  SdkContract::CallScope call(contract_, kSdk, callName);
  JournalLevelCall(callName, level);
  calls_.push_back(fmt::format("{} {}", callName, level));
  if (!readySent_) contract_.Violation(kSdk, fmt::format("{} before the ready notification", callName));
  if (level < 0) contract_.Violation(kSdk, fmt::format("{} with the negative level {}", callName, level));
  if (!onDone) contract_.Violation(kSdk, fmt::format("{} without a callback", callName));
  // The notification name is copied, because the entry outlives this call.
  HeldCallback held{std::string(notification), level, std::move(onDone)};
  if (holdLevelCallbacks_) {
    held_.push_back(std::move(held));
  } else {
    PostLevelDone(std::move(held));
  }
}

// Runs the callback in a later delivery pass, never inside the level call. The count goes up
// before the callback, so a callback that reads LevelCallbacksRun() finds itself included.
void FakePublisher::PostLevelDone(HeldCallback held) {
  queue_.PostAfter(0.0, [this, held = std::move(held)] {
    contract_.CheckDelivery(kSdk, held.notification);
    ++levelCallbacksRun_;
    DeliverLevelDone(held.notification, held.level, held.onDone);
  });
}

void FakePublisher::ReleaseLevelCallbacks() {
  std::vector<HeldCallback> held;
  // Emptying held_ first makes HeldLevelCallbacks() 0 at once. The hold setting is left as it is,
  // so later level calls are still held if it is on.
  held.swap(held_);
  for (HeldCallback& h : held) PostLevelDone(std::move(h));
}

void FakePublisher::OpenPrivacyPage() {
  SdkContract::CallScope call(contract_, kSdk, "OpenPrivacyPage");
  JournalCall("OpenPrivacyPage");
  calls_.emplace_back("OpenPrivacyPage");
  ++privacyPageOpens_;
}

bool FakePublisher::TrackingAuthorizationRequired() {
  SdkContract::CallScope call(contract_, kSdk, "TrackingAuthorizationRequired");
  JournalQuery("TrackingAuthorizationRequired", trackingRequired_);
  calls_.emplace_back("TrackingAuthorizationRequired");
  return trackingRequired_;
}

void FakePublisher::RequestTrackingAuthorization() {
  SdkContract::CallScope call(contract_, kSdk, "RequestTrackingAuthorization");
  JournalCall("RequestTrackingAuthorization");
  calls_.emplace_back("RequestTrackingAuthorization");
  queue_.PostAfter(0.0, [this] {
    // The status changes only when the answer is delivered, and before the handlers run, so a
    // handler that asks TrackingStatus() sees the new value.
    trackingStatus_ = trackingAnswer_;
    DeliverTrackingAuthorization(trackingAnswer_);
  });
}

}  // namespace rs
