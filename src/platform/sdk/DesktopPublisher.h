#pragma once
#include <optional>

#include "platform/sdk/NotificationQueue.h"
#include "platform/sdk/PublisherSdk.h"

namespace rs {

/// Settings of the desktop publisher SDK; times in real seconds.
struct DesktopPublisherDef {
  /// From Initialize to the loaded notification (`--publisher-delay`).
  double startDelaySeconds = 0.5;
  /// When set, start-up fails with this error name (`--publisher-fail NAME`; may be empty).
  std::optional<std::string> failName;
  /// After a failed start-up the SDK goes on offline and sends the ready notification this much
  /// later; negative: never (the game then waits behind its spinner).
  double readyAfterFailureSeconds = 2.0;
  /// From a level-completed or level-failed call to its callback.
  double levelDoneSeconds = 0.25;
  /// The answer of the tracking-authorisation query, and of the dialog when asked.
  bool trackingRequired = false;
  /// What the dialog answers when it is required.
  TrackingAuthorization trackingAnswer = TrackingAuthorization::Denied;
  /// A privacy page to open; when empty or missing the built-in page is written to `dataFolder`.
  std::string privacyPage;
  /// Where the built-in page is written (empty: the temporary folder).
  std::string dataFolder;
  /// Headless: the privacy page is only logged, never opened in a browser.
  bool headless = true;
};

/// The desktop publisher SDK: start-up on a timer, level callbacks after a short delay, the privacy
/// page in the system browser. All on real time, through the notification queue.
class DesktopPublisher : public PublisherSdk {
 public:
  /// `queue` must outlive this object.
  DesktopPublisher(NotificationQueue& queue, const DesktopPublisherDef& def);

  void Initialize() override;
  void LevelStarted(int level) override;
  void LevelCompleted(int level, std::function<void()> onDone) override;
  void LevelFailed(int level, std::function<void()> onDone) override;
  void OpenPrivacyPage() override;
  bool TrackingAuthorizationRequired() override;
  void RequestTrackingAuthorization() override;
  TrackingAuthorization TrackingStatus() const override { return trackingStatus_; }

  /// The error a `--publisher-fail` name stands for: the known names keep their codes
  /// (NoConnection 1, Timeout 2, InvalidAppKey 3, ConsentRequired 4, ServerError 5); any other
  /// name, the empty one included, gets code 99 and keeps its text.
  static PublisherError ErrorFromName(std::string_view name);
  /// The last privacy page asked for, as a file URL (empty before any).
  const std::string& LastPrivacyUrl() const { return lastPrivacyUrl_; }

 private:
  void LevelDone(std::string_view call, std::string_view notification, int level, std::function<void()> onDone);

  NotificationQueue& queue_;
  DesktopPublisherDef def_;
  bool initialized_ = false;
  TrackingAuthorization trackingStatus_ = TrackingAuthorization::NotDetermined;
  std::string lastPrivacyUrl_;
};

}  // namespace rs
