/*
 * Stands in for a publisher SDK by journalling calls and posting the answers to the notification
 * queue with the delays from def_. Start-up either succeeds or fails by name, both level endings
 * share LevelDone, and the privacy page is handled at once without a notification. The start-up
 * and tracking callbacks capture this, so they must not run after the object is gone.
 */
#include "platform/sdk/DesktopPublisher.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdk/PrivacyPage.h"

namespace rs {

namespace {
constexpr int kUnknownErrorCode = 99;
constexpr std::array<std::pair<std::string_view, int>, 5> kKnownErrors = {
    {{"NoConnection", 1}, {"Timeout", 2}, {"InvalidAppKey", 3}, {"ConsentRequired", 4}, {"ServerError", 5}}};
}  // namespace

DesktopPublisher::DesktopPublisher(NotificationQueue& queue, const DesktopPublisherDef& def)
    : queue_(queue), def_(def) {}

PublisherError DesktopPublisher::ErrorFromName(std::string_view name) {
  // Matching is exact, including case, so "timeout" falls through to 99.
  for (const auto& [known, code] : kKnownErrors) {
    if (known == name) return PublisherError{code, std::string(name)};
  }
  return PublisherError{kUnknownErrorCode, std::string(name)};
}

void DesktopPublisher::Initialize() {
  JournalCall("Initialize");
  if (initialized_) {
    log::warn("publisher: Initialize called again; start-up runs once");
    return;
  }
  // Set before anything is posted, so a second call is refused even while start-up is still
  // pending.
  initialized_ = true;
  if (!def_.failName) {
    queue_.PostAfter(def_.startDelaySeconds, [this] {
      DeliverLoaded(true, PublisherError{});
      DeliverReady();
    });
    return;
  }
  const PublisherError error = ErrorFromName(*def_.failName);
  log::info("publisher: start-up will fail with '{}' (code {})", error.name, error.code);
  queue_.PostAfter(def_.startDelaySeconds, [this, error] { DeliverLoaded(false, error); });
  if (def_.readyAfterFailureSeconds >= 0.0) {
    // Counted from now rather than from the failure, hence the sum: 0.5 plus 2.0 sends ready 2.5
    // seconds after Initialize.
    queue_.PostAfter(def_.startDelaySeconds + def_.readyAfterFailureSeconds, [this] { DeliverReady(); });
  } else {
    log::info("publisher: no ready notification will follow the failure");
  }
}

void DesktopPublisher::LevelStarted(int level) {
  JournalLevelCall("LevelStarted", level);
  log::debug("publisher: level {} started", level);
}

void DesktopPublisher::LevelCompleted(int level, std::function<void()> onDone) {
  LevelDone("LevelCompleted", "OnLevelCompletedDone", level, std::move(onDone));
}

void DesktopPublisher::LevelFailed(int level, std::function<void()> onDone) {
  LevelDone("LevelFailed", "OnLevelFailedDone", level, std::move(onDone));
}

// The lambda keeps notification as a view, so it must name text that outlives the delay, as the
// literals above do. A missing callback is only warned about; the notification is still posted.
void DesktopPublisher::LevelDone(std::string_view call, std::string_view notification, int level,
                                 std::function<void()> onDone) {
  JournalLevelCall(call, level);
  if (!onDone) log::warn("publisher: {} for level {} without a callback", call, level);
  queue_.PostAfter(def_.levelDoneSeconds, [notification, level, onDone = std::move(onDone)] {
    DeliverLevelDone(notification, level, onDone);
  });
}

void DesktopPublisher::OpenPrivacyPage() {
  JournalCall("OpenPrivacyPage");
  std::string error;
  const std::string page = PrivacyPage::Locate(def_.privacyPage, def_.dataFolder, error);
  if (page.empty()) {
    log::error("publisher: {}", error);
    return;
  }
  // Kept before the headless check so LastPrivacyUrl also answers when no browser is opened; a
  // failed lookup leaves the previous URL.
  lastPrivacyUrl_ = PrivacyPage::FileUrl(page);
  if (def_.headless) {
    log::info("publisher: privacy page requested: {}", lastPrivacyUrl_);
    return;
  }
  if (SDL_OpenURL(lastPrivacyUrl_.c_str()) != 0) {
    log::error("publisher: cannot open the privacy page {} in a browser: {}", lastPrivacyUrl_, SDL_GetError());
  }
}

bool DesktopPublisher::TrackingAuthorizationRequired() {
  JournalQuery("TrackingAuthorizationRequired", def_.trackingRequired);
  return def_.trackingRequired;
}

void DesktopPublisher::RequestTrackingAuthorization() {
  JournalCall("RequestTrackingAuthorization");
  // Where no dialog is required the platform answers with what it already knows, like a phone
  // that does not ask.
  const TrackingAuthorization answer = def_.trackingRequired ? def_.trackingAnswer : TrackingAuthorization::Authorized;
  queue_.PostAfter(0.0, [this, answer] {
    // Updated first so that a listener reading TrackingStatus during delivery sees the new answer.
    trackingStatus_ = answer;
    DeliverTrackingAuthorization(answer);
  });
}

}  // namespace rs
