#pragma once
#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace rs {

class GameManager;
struct AdError;
struct AdPlacement;

/// The one way the game reaches the ad-mediation SDK, on the scene object "AdBroker", which
/// survives scene loads (a second broker destroys itself on creation). It answers whether a
/// rewarded video is available (asked of the SDK every time), shows videos for a placement and
/// turns the SDK's notifications into exactly one GameManager::RewardVideoFinalResponseEvent per
/// shown video. The reward may come before or after the close: after a close without one the
/// broker waits `timeToAllowForRewardResponse` seconds of real time for a late reward. Every step
/// goes to the debug log. In a development run (Engine::EditorRun) videos are simulated from the
/// test switches with a 1 s delayed call on unscaled time and the SDK's show call is not made.
class AdBrokerController : public Component {
  RS_COMPONENT(AdBrokerController)

 public:
  static void Describe(Fields<AdBrokerController>& f);

  /// Development runs: the reward flag a simulated video reports.
  bool returnTrueForTestingRVs = true;
  /// Development runs: the availability answer.
  bool returnRVsAvailableForTesting = true;
  /// Development runs: a simulated video ends through the close notification, without a reward.
  bool testAdClosedCondition = false;

  /// True once a broker has been kept; a later broker destroys itself on creation. Cleared when
  /// the kept broker goes (at the end of the application run, or of a test's scene).
  static bool Created() { return created; }

  /// Starts the ad-mediation SDK with the application key. The publisher SDK already starts it
  /// in this game, so no routine calls this.
  void Init(std::string_view appKey);
  /// Writes the pause to the debug log and forwards it to the SDK.
  void onApplicationPause(bool isPaused);
  /// Asks the SDK (writing its answer to the debug log); a development run then answers
  /// `returnRVsAvailableForTesting`, a device run asks the SDK again. Never cached.
  bool isRewardedVideoAvailable();
  /// Shows a rewarded video for `placement`; the answer comes later, once. The caller asks for
  /// availability first. A request made while another one still waits for its answer is ignored
  /// (the first one answers), so one video never gets two answers.
  void showRewardedVideo(std::string_view placement);
  /// The level break: a device run ends it at once with GameManager::CompleteLevelBreak, a
  /// development run after 1 s of unscaled time.
  void showLevelBreak();
  /// Finds the GameManager again by the object name "GameManager" if the reference is gone.
  void VerifyReferenceTogameManager();

  /// True from a show request until its answer has been given.
  bool AwaitingAnswer() const { return awaitingAnswer_; }

  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // The SDK's rewarded-video notifications.
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const AdError& error);

  // The parts are joined only when the debug text shows.
  void Log(std::string_view message, std::string_view detail = {}, std::string_view more = {},
           std::string_view last = {});
  /// Gives the one answer of the waiting request; an answer nobody waits for is only logged.
  void Answer(bool rewardGiven);
  static bool EditorRun();
  static float RealTimeNow();

  static inline bool created = false;
  Ref<GameManager> gameManager;
  /// Seconds of real time.
  float timeToAllowForRewardResponse = 1.0f;
  /// Real time of the last close / reward notification; 0 = none since the last show.
  float rvAdClosedTime = 0.0f;
  float rvAdRewardedTime = 0.0f;
  bool enableRvTimedResponse = false;

  bool kept_ = false;
  bool subscribed_ = false;
  // A show request waits for its answer; the SDK has opened its video and not closed it yet.
  bool awaitingAnswer_ = false;
  bool videoOpen_ = false;
};

/// Makes the ads components loadable by name.
void RegisterAdsComponents();

}  // namespace rs
