/*
 * Turns the ad SDK's separate notifications into one answer per rewarded-video request. A show
 * request sets the waiting flag and clears the recorded times. The reward and close notifications
 * then stamp real times, and Answer passes the result to the GameManager and clears the flag. If
 * the reward is recorded first, the close answers at once; otherwise the close arms a timer that
 * OnUpdate polls. Subscriptions are made before the first frame and only by the broker that was
 * kept, so a duplicate never reacts to the SDK.
 */
#include "ads/AdBrokerController.h"

#include "ads/InGameAdBillboardController.h"

#include "game/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"

#include <charconv>

namespace rs {

namespace {

constexpr float kSimulatedVideoSeconds = 1.0f;
constexpr float kSimulatedLevelBreakSeconds = 1.0f;

const char* Word(bool value) { return value ? "True" : "False"; }

}  // namespace

// Only the three development switches are listed; the grace period is not among them and keeps its
// default from the class.
void AdBrokerController::Describe(Fields<AdBrokerController>& f) {
  f.Add("returnTrueForTestingRVs", &AdBrokerController::returnTrueForTestingRVs)
      .Add("returnRVsAvailableForTesting", &AdBrokerController::returnRVsAvailableForTesting)
      .Add("testAdClosedCondition", &AdBrokerController::testAdClosedCondition);
}

// ---- lifecycle -------------------------------------------------------------------------------

void AdBrokerController::OnCreate() {
  // The flag is static, so it outlives this instance. A duplicate returns before kept_ is set,
  // which makes its later OnBeforeFirstFrame and OnDestroy do nothing.
  if (created) {
    GetScene()->Destroy(&Owner());
    return;
  }
  // The game builds its scene once and never unloads it, so the kept broker survives every
  // level load simply by never being destroyed.
  created = true;
  kept_ = true;
  VerifyReferenceTogameManager();
}

void AdBrokerController::OnBeforeFirstFrame() {
  // A second run would subscribe again and handle each notification twice.
  if (!kept_ || subscribed_) return;
  subscribed_ = true;
  AdMediationSdk& sdk = Sdks::AdMediation();
  sdk.SetNetworkStateTracking(true);
  // Owned by this component: the SDK drops them once the broker is gone.
  sdk.Opened().Subscribe([this] { RewardedVideoAdOpenedEvent(); }, this);
  sdk.Closed().Subscribe([this] { RewardedVideoAdClosedEvent(); }, this);
  sdk.AvailabilityChanged().Subscribe([this](bool a) { RewardedVideoAvailabilityChangedEvent(a); }, this);
  sdk.Started().Subscribe([this] { RewardedVideoAdStartedEvent(); }, this);
  sdk.Ended().Subscribe([this] { RewardedVideoAdEndedEvent(); }, this);
  sdk.Rewarded().Subscribe([this](const AdPlacement& p) { RewardedVideoAdRewardedEvent(p); }, this);
  sdk.ShowFailed().Subscribe([this](const AdError& e) { RewardedVideoAdShowFailedEvent(e); }, this);
}

void AdBrokerController::OnDestroy() {
  // Only the kept broker clears the shared flag. If a duplicate did so on its way out, the next
  // broker created would be kept beside the first.
  if (kept_) created = false;
}

// The timed fallback: after a close without a reward, a late reward within the grace period
// still counts; after it the video answers without one. Real time, so it runs at time scale 0.
void AdBrokerController::OnUpdate() {
  // Armed only by a close that found no reward; Answer disarms it.
  if (!enableRvTimedResponse) return;
  // A reward that arrives after the close only records its time, so this poll is what turns it
  // into an answer.
  if (rvAdRewardedTime > 0.0f && rvAdClosedTime > 0.0f) {
    Log("gameManager.RewardVideoFinalResponseEvent() called from update timer... value: true");
    enableRvTimedResponse = false;
    Answer(true);
    return;
  }
  // With a grace period of 1 s and a close at 20.0, an update at 20.9 still waits (20.0 is not
  // below 19.9), while one at 21.1 answers (20.0 is below 20.1).
  if (rvAdClosedTime > 0.0f && rvAdClosedTime < RealTimeNow() - timeToAllowForRewardResponse) {
    const bool rewarded = rvAdRewardedTime != 0.0f;
    Log("gameManager.RewardVideoFinalResponseEvent() called from update timer... value: ", Word(rewarded));
    enableRvTimedResponse = false;
    Answer(rewarded);
  }
}

// ---- operations ------------------------------------------------------------------------------

void AdBrokerController::Init(std::string_view appKey) { Sdks::AdMediation().Init(appKey); }

void AdBrokerController::onApplicationPause(bool isPaused) {
  Log("onApplicationPause fired... value: ", Word(isPaused));
  Sdks::AdMediation().OnApplicationPause(isPaused);
}

bool AdBrokerController::isRewardedVideoAvailable() {
  VerifyReferenceTogameManager();
  const bool available = Sdks::AdMediation().IsRewardedVideoAvailable();
  Log("isRewardedVideoAvailable called... value: ", Word(available));
  // The SDK has been asked and its answer logged by now, so in a development run the log can
  // differ from the value returned.
  if (EditorRun()) return returnRVsAvailableForTesting;
  // Asked again: availability is never cached, not even across the log line.
  return Sdks::AdMediation().IsRewardedVideoAvailable();
}

void AdBrokerController::showRewardedVideo(std::string_view placement) {
  VerifyReferenceTogameManager();
  // Cleared before the waiting check, so a request that is then ignored also empties the debug
  // text.
  if (GameManager* manager = gameManager.Get(); manager != nullptr && manager->debugText) {
    manager->debugText->SetText("");
  }
  Log("showRewardedVideo called...");
  // This must come before the times are reset: an ignored request would otherwise wipe the reward
  // already recorded for the video still running.
  if (awaitingAnswer_) {
    Log("showRewardedVideo ignored: the last video has not answered yet");
    return;
  }
  // Set before the SDK is called, because Answer drops any result that arrives while this is
  // false, including one delivered during the show call itself.
  awaitingAnswer_ = true;
  if (EditorRun()) {
    // The recorded times are kept, as a device's notifications would have left them.
    Tween::DelayedCall(*this, kSimulatedVideoSeconds, [this] {
      // The close path uses the real timer: with no reward time recorded, the close comes 1 s
      // after the request and the answer false about 1 s after that.
      if (testAdClosedCondition) {
        RewardedVideoAdClosedEvent();
      } else {
        Answer(returnTrueForTestingRVs);
      }
    }).SetUnscaled();
    return;
  }
  // Zero means "not happened". A reward time left from the previous video would make the next
  // close answer true at once.
  rvAdClosedTime = 0.0f;
  rvAdRewardedTime = 0.0f;
  videoOpen_ = false;
  Sdks::AdMediation().ShowRewardedVideo(placement);
}

void AdBrokerController::showLevelBreak() {
  VerifyReferenceTogameManager();
  Log("showLevelBreak called...");
  if (EditorRun()) {
    Tween::DelayedCall(*this, kSimulatedLevelBreakSeconds, [this] {
      // Looked up again because the manager may have gone during the delay.
      VerifyReferenceTogameManager();
      if (GameManager* manager = gameManager.Get()) manager->CompleteLevelBreak();
    }).SetUnscaled();
    return;
  }
  if (GameManager* manager = gameManager.Get()) manager->CompleteLevelBreak();
}

void AdBrokerController::VerifyReferenceTogameManager() {
  // The lookup can fail and leave the reference empty, so callers still test it before use.
  if (gameManager) return;
  if (SceneObject* holder = GetScene() != nullptr ? GetScene()->Find("GameManager") : nullptr) {
    gameManager = holder->GetComponent<GameManager>();
  }
}

// ---- notifications ---------------------------------------------------------------------------

void AdBrokerController::RewardedVideoAdOpenedEvent() {
  VerifyReferenceTogameManager();
  Log("RewardedVideoAdOpenedEvent fired...");
  videoOpen_ = true;
}

void AdBrokerController::RewardedVideoAdClosedEvent() {
  VerifyReferenceTogameManager();
  Log("RewardedVideoAdClosedEvent fired...");
  videoOpen_ = false;
  rvAdClosedTime = RealTimeNow();
  // Reward before close: rewarded at 12.0 and closed at 15.0 answers true at 15.0, without the
  // timer.
  if (rvAdRewardedTime != 0.0f) {
    Log("rvAdRewardedTime != 0, calling RewardVideoFinalResponseEvent...");
    Answer(true);
    return;
  }
  Log("rvAdRewardedTime = 0, enabling enableRvTimedResponse...");
  enableRvTimedResponse = true;
}

// Only logged. isRewardedVideoAvailable asks the SDK itself, so there is no stored state to
// update.
void AdBrokerController::RewardedVideoAvailabilityChangedEvent(bool available) {
  VerifyReferenceTogameManager();
  Log("RewardedVideoAvailabilityChangedEvent fired... value: ", Word(available));
}

void AdBrokerController::RewardedVideoAdStartedEvent() {
  VerifyReferenceTogameManager();
  Log("RewardedVideoAdStartedEvent fired...");
}

void AdBrokerController::RewardedVideoAdEndedEvent() {
  VerifyReferenceTogameManager();
  Log("RewardedVideoAdEndedEvent fired...");
}

void AdBrokerController::RewardedVideoAdRewardedEvent(const AdPlacement& placement) {
  VerifyReferenceTogameManager();
  Log("RewardedVideoAdRewardedEvent fired... placement: ", placement.name);
  // Gives no answer here: the close does so if it is still to come, otherwise the next OnUpdate
  // does.
  rvAdRewardedTime = RealTimeNow();
}

void AdBrokerController::RewardedVideoAdShowFailedEvent(const AdError& error) {
  VerifyReferenceTogameManager();
  char code[16];
  // to_chars writes no terminating zero, so the length of the view is taken from the end pointer
  // it returns.
  const auto written = std::to_chars(code, code + sizeof code, error.code);
  Log("RewardedVideoAdShowFailedEvent fired... Error code: ", std::string_view(code, static_cast<size_t>(written.ptr - code)),
      " / Error Description: ", error.description);
  // A request whose video never opened gets its answer here, without a reward, so the game is
  // not left frozen at time scale 0 waiting for a close that will never come.
  if (awaitingAnswer_ && !videoOpen_) {
    Log("show failed, calling RewardVideoFinalResponseEvent... value: False");
    Answer(false);
  }
}

// ---- helpers ---------------------------------------------------------------------------------

void AdBrokerController::Answer(bool rewardGiven) {
  // Several paths can reach this point for one video; the first clears the flag and later ones
  // stop here.
  if (!awaitingAnswer_) {
    Log("RewardVideoFinalResponseEvent not called: no video is waiting for an answer");
    return;
  }
  // Cleared before the manager is called, so a new video requested from inside that call is
  // accepted and its flag is not wiped afterwards.
  awaitingAnswer_ = false;
  // An answered video leaves nothing armed for the next one.
  enableRvTimedResponse = false;
  VerifyReferenceTogameManager();
  if (GameManager* manager = gameManager.Get()) manager->RewardVideoFinalResponseEvent(rewardGiven);
}

void AdBrokerController::Log(std::string_view message, std::string_view detail, std::string_view more,
                             std::string_view last) {
  // Until a GameManager has been found, messages are dropped.
  if (GameManager* manager = gameManager.Get()) manager->WriteToDebugText(message, detail, more, last);
}

bool AdBrokerController::EditorRun() {
  const Engine* engine = Engine::Current();
  // With no current engine this counts as a device run.
  return engine != nullptr && engine->EditorRun();
}

float AdBrokerController::RealTimeNow() { return static_cast<float>(Time::RealtimeSinceStartup()); }

void RegisterAdsComponents() {
  TypeRegistry::Register<AdBrokerController>();
  TypeRegistry::Register<InGameAdBillboardController>();
}

}  // namespace rs
