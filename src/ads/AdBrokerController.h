#pragma once
#include "platform/scene/Component.h"

namespace rs {

class GameManager;

/// The one way the game reaches the ad-mediation SDK, on the scene object "AdBroker". This first
/// version keeps the single-instance rule and answers whether a rewarded video is available;
/// showing videos and turning the SDK's notifications into one answer per video come with the
/// rewarded videos.
class AdBrokerController : public Component {
  RS_COMPONENT(AdBrokerController)

 public:
  static void Describe(Fields<AdBrokerController>& f);

  /// Development runs: the reward flag a simulated video reports.
  bool returnTrueForTestingRVs = true;
  /// Development runs: the availability answer.
  bool returnRVsAvailableForTesting = true;
  /// Development runs: a simulated video ends through the close notification.
  bool testAdClosedCondition = false;

  /// True once a broker has been kept; a later broker destroys itself on creation. Cleared when
  /// the kept broker goes, so a fresh scene gets its own.
  static bool Created() { return created; }

  /// Asks the SDK (writing the answer to the debug log) and returns its answer.
  bool isRewardedVideoAvailable();
  /// Finds the GameManager again by the object name "GameManager" if it is gone.
  void VerifyReferenceTogameManager();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline bool created = false;
  Ref<GameManager> gameManager;
  bool kept_ = false;
};

/// Makes the ads components loadable by name.
void RegisterAdsComponents();

}  // namespace rs
