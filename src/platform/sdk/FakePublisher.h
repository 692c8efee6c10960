#pragma once
#include <string>
#include <vector>

#include "platform/sdk/NotificationQueue.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SdkContract.h"

namespace rs {

/// The publisher SDK for tests. By default start-up succeeds and the loaded and ready
/// notifications come in the next frame; level callbacks come in the frame after their call.
/// Everything can be scripted: a failed start-up, no ready, level callbacks held until released.
/// Checks its contract (see SdkContract): one Initialize, level calls only after ready, a callback
/// with every level-completed and level-failed call, a level number that is not negative.
class FakePublisher : public PublisherSdk {
 public:
  /// `queue` and `contract` must outlive this object.
  FakePublisher(NotificationQueue& queue, SdkContract& contract);

  void Initialize() override;
  void LevelStarted(int level) override;
  void LevelCompleted(int level, std::function<void()> onDone) override;
  void LevelFailed(int level, std::function<void()> onDone) override;
  void OpenPrivacyPage() override;
  bool TrackingAuthorizationRequired() override;
  void RequestTrackingAuthorization() override;
  TrackingAuthorization TrackingStatus() const override { return trackingStatus_; }

  // ---- script ----
  /// The loaded notification's content (set before Initialize).
  void SetStartResult(bool success, PublisherError error = {});
  /// Whether a ready notification follows the loaded one (default true).
  void SetSendsReady(bool sendsReady) { sendsReady_ = sendsReady; }
  /// Real seconds from Initialize to the notifications (default 0: the next frame).
  void SetStartDelay(double seconds) { startDelay_ = seconds; }
  /// Holds level callbacks until ReleaseLevelCallbacks (default: they come in the next frame).
  void SetHoldLevelCallbacks(bool hold) { holdLevelCallbacks_ = hold; }
  /// Queues the held level callbacks; they run in the next delivery pass, in call order.
  void ReleaseLevelCallbacks();
  /// The tracking query's answer (default false) and the dialog's (default Authorized).
  void SetTrackingRequired(bool required) { trackingRequired_ = required; }
  void SetTrackingAnswer(TrackingAuthorization answer) { trackingAnswer_ = answer; }

  // ---- record ----
  /// Every call in order, e.g. "Initialize", "LevelStarted 3", "LevelCompleted 3".
  const std::vector<std::string>& Calls() const { return calls_; }
  /// Level numbers passed to LevelStarted, in order.
  const std::vector<int>& LevelsStarted() const { return levelsStarted_; }
  /// Level callbacks held back, run so far, privacy page requests, whether ready was sent.
  int HeldLevelCallbacks() const { return static_cast<int>(held_.size()); }
  int LevelCallbacksRun() const { return levelCallbacksRun_; }
  int PrivacyPageOpens() const { return privacyPageOpens_; }
  bool ReadySent() const { return readySent_; }

 private:
  struct HeldCallback {
    std::string notification;
    int level;
    std::function<void()> onDone;
  };

  void LevelDone(std::string_view call, std::string_view notification, int level, std::function<void()> onDone);
  void PostLevelDone(HeldCallback held);

  NotificationQueue& queue_;
  SdkContract& contract_;
  bool startSuccess_ = true;
  PublisherError startError_;
  bool sendsReady_ = true;
  double startDelay_ = 0.0;
  bool holdLevelCallbacks_ = false;
  bool trackingRequired_ = false;
  TrackingAuthorization trackingAnswer_ = TrackingAuthorization::Authorized;
  TrackingAuthorization trackingStatus_ = TrackingAuthorization::NotDetermined;
  bool initialized_ = false;
  bool readySent_ = false;
  std::vector<std::string> calls_;
  std::vector<int> levelsStarted_;
  std::vector<HeldCallback> held_;
  int levelCallbacksRun_ = 0;
  int privacyPageOpens_ = 0;
};

}  // namespace rs
