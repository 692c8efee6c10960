#include "ads/AdBrokerController.h"

#include "game/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdks.h"

namespace rs {

void AdBrokerController::Describe(Fields<AdBrokerController>& f) {
  f.Add("returnTrueForTestingRVs", &AdBrokerController::returnTrueForTestingRVs)
      .Add("returnRVsAvailableForTesting", &AdBrokerController::returnRVsAvailableForTesting)
      .Add("testAdClosedCondition", &AdBrokerController::testAdClosedCondition);
}

void AdBrokerController::OnCreate() {
  if (created) {
    GetScene()->Destroy(&Owner());
    return;
  }
  // The game loads its scene once, so surviving scene loads needs nothing more than being kept.
  created = true;
  kept_ = true;
  VerifyReferenceTogameManager();
}

void AdBrokerController::OnDestroy() {
  if (kept_) created = false;
}

void AdBrokerController::VerifyReferenceTogameManager() {
  if (gameManager) return;
  if (SceneObject* holder = GetScene() != nullptr ? GetScene()->Find("GameManager") : nullptr) {
    gameManager = holder->GetComponent<GameManager>();
  }
}

bool AdBrokerController::isRewardedVideoAvailable() {
  VerifyReferenceTogameManager();
  const bool available = Sdks::AdMediation().IsRewardedVideoAvailable();
  if (gameManager) {
    gameManager->WriteToDebugText(std::string("isRewardedVideoAvailable called... value: ") +
                                  (available ? "True" : "False"));
  }
  // A device run asks again: the answer may have changed while the log line was written.
  return Sdks::AdMediation().IsRewardedVideoAvailable();
}

void RegisterAdsComponents() { TypeRegistry::Register<AdBrokerController>(); }

}  // namespace rs
