/*
 * Wraps the simulated ad network with a call log, one record per show call and contract checks.
 * Each override logs its call and passes it on to the base class; the notifications come back
 * through the handlers of Track, which count them on the right record. Two pieces of state link
 * the two directions: playing_ is the index of the last accepted video, and failuresDue_ holds the
 * indexes of refused shows. Both index into videos_, which only ever grows, so an index stays
 * valid.
 */
#include "platform/sdk/FakeAdMediation.h"

#include <fmt/format.h>

namespace rs {

namespace {
constexpr std::string_view kSdk = "ads";
}  // namespace

FakeAdMediation::FakeAdMediation(NotificationQueue& queue, SdkContract& contract, AdsMode mode,
                                 const AdTimingDef& timing)
    : SimulatedAdMediation(queue, mode, timing), contract_(contract) {
  videos_.reserve(16);
  Track();
}

void FakeAdMediation::Track() {
  // Subscribed first, so the record and the checks come before any handler of the game.
  Opened().Subscribe([this] {
    contract_.CheckDelivery(kSdk, "OnRewardedVideoOpened");
    // Playing() is null until a first show has been accepted; a notification before that is
    // checked but counted nowhere.
    if (auto* v = Playing()) ++v->opened;
  });
  Started().Subscribe([this] {
    contract_.CheckDelivery(kSdk, "OnRewardedVideoStarted");
    if (auto* v = Playing()) ++v->started;
  });
  Ended().Subscribe([this] {
    contract_.CheckDelivery(kSdk, "OnRewardedVideoEnded");
    if (auto* v = Playing()) ++v->ended;
  });
  Rewarded().Subscribe([this](const AdPlacement&) {
    contract_.CheckDelivery(kSdk, "OnRewardedVideoRewarded");
    if (auto* v = Playing()) ++v->rewarded;
  });
  Closed().Subscribe([this] {
    contract_.CheckDelivery(kSdk, "OnRewardedVideoClosed");
    if (auto* v = Playing()) {
      ++v->closed;
      // Reported at the moment of the second close, while CheckAllVideosClosed also finds videos
      // that never closed.
      if (v->closed > 1) contract_.Violation(kSdk, fmt::format("video '{}' closed twice", v->placement));
    }
  });
  ShowFailed().Subscribe([this](const AdError&) {
    contract_.CheckDelivery(kSdk, "OnRewardedVideoShowFailed");
    if (failuresDue_.empty()) {
      contract_.Violation(kSdk, "a show failure nobody asked for");
      return;
    }
    // Failures are matched to refused shows in call order: the oldest waiting index gets the count
    // and leaves the queue.
    ++videos_[static_cast<size_t>(failuresDue_.front())].showFailed;
    failuresDue_.pop_front();
  });
  AvailabilityChanged().Subscribe([this](bool available) {
    contract_.CheckDelivery(kSdk, "OnRewardedVideoAvailabilityChanged");
    availabilityChanges_.push_back(available);
  });
}

// The index is not reset when a video closes, so a reward that arrives after the close still
// counts for that video, until the next accepted show moves the index. The pointer is good only
// until videos_ grows, so use it at once and don't keep it.
FakeVideoRecord* FakeAdMediation::Playing() {
  return playing_ >= 0 ? &videos_[static_cast<size_t>(playing_)] : nullptr;
}

void FakeAdMediation::Init(std::string_view appKey) {
  SdkContract::CallScope call(contract_, kSdk, "Init");
  calls_.push_back(fmt::format("Init {}", appKey));
  SimulatedAdMediation::Init(appKey);
}

void FakeAdMediation::SetNetworkStateTracking(bool enabled) {
  SdkContract::CallScope call(contract_, kSdk, "SetNetworkStateTracking");
  calls_.push_back(fmt::format("SetNetworkStateTracking {}", enabled));
  SimulatedAdMediation::SetNetworkStateTracking(enabled);
}

bool FakeAdMediation::IsRewardedVideoAvailable() {
  SdkContract::CallScope call(contract_, kSdk, "IsRewardedVideoAvailable");
  const bool result = SimulatedAdMediation::IsRewardedVideoAvailable();
  calls_.push_back(fmt::format("IsRewardedVideoAvailable -> {}", result));
  return result;
}

void FakeAdMediation::ShowRewardedVideo(std::string_view placement) {
  SdkContract::CallScope call(contract_, kSdk, "ShowRewardedVideo");
  calls_.push_back(fmt::format("ShowRewardedVideo {}", placement));
  // Checked before the base call, which may change both answers. A violation is only recorded; the
  // show still goes through to the base class, which decides the outcome.
  if (VideoShowing()) {
    contract_.Violation(kSdk, fmt::format("ShowRewardedVideo '{}' while another video is showing", placement));
  } else if (!AvailableNow()) {
    contract_.Violation(kSdk, fmt::format("ShowRewardedVideo '{}' while no video is available", placement));
  }
  // Only a change from not showing to showing means this call was accepted, as VideoShowing()
  // alone is also true when an earlier video is still up. With video 0 playing, a second show gets
  // index 1, goes to failuresDue_ and leaves playing_ at 0.
  const bool wasShowing = VideoShowing();
  videos_.push_back(FakeVideoRecord{std::string(placement)});
  SimulatedAdMediation::ShowRewardedVideo(placement);
  const int index = static_cast<int>(videos_.size()) - 1;
  if (!wasShowing && VideoShowing()) {
    playing_ = index;
  } else {
    failuresDue_.push_back(index);
  }
}

void FakeAdMediation::OnApplicationPause(bool paused) {
  SdkContract::CallScope call(contract_, kSdk, "OnApplicationPause");
  calls_.push_back(fmt::format("OnApplicationPause {}", paused));
  SimulatedAdMediation::OnApplicationPause(paused);
}

void FakeAdMediation::CheckAllVideosClosed() {
  for (const FakeVideoRecord& v : videos_) {
    // Refused shows never opened, so they are skipped. A count of 0 and a count of 2 are both
    // violations.
    if (v.opened > 0 && v.closed != 1) {
      contract_.Violation(kSdk, fmt::format("video '{}' opened but closed {} times", v.placement, v.closed));
    }
  }
}

}  // namespace rs
