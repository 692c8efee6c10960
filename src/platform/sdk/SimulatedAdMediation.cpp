#include "platform/sdk/SimulatedAdMediation.h"

#include "platform/core/Log.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Journal.h"

namespace rs {

SimulatedAdMediation::SimulatedAdMediation(NotificationQueue& queue, AdsMode mode, const AdTimingDef& timing)
    : queue_(queue), mode_(mode), timing_(timing) {
  // Room for any placement name the game uses, so a video's records are filled in place.
  video_.placement.name.reserve(kPlacementRoom);
  endedPlacement_.name.reserve(kPlacementRoom);
  // The publisher starts the network with the app, so the first video starts loading at once.
  StartLoad(timing_.loadSeconds);
  nextFlap_ = Time::RealtimeSinceStartup() + timing_.loadSeconds + timing_.flapSeconds;
}

void SimulatedAdMediation::Init(std::string_view appKey) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Ads, "Init", {{"appKey", appKey}});
  if (initialized_) {
    log::warn("ads: Init called again; the network is already started");
    return;
  }
  initialized_ = true;
}

void SimulatedAdMediation::SetNetworkStateTracking(bool enabled) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Ads, "SetNetworkStateTracking", {{"enabled", enabled}});
  networkTracking_ = enabled;
}

bool SimulatedAdMediation::IsRewardedVideoAvailable() {
  const bool result = AvailableNow();
  if (Journal::Enabled()) Journal::Record(JournalSource::Ads, "IsRewardedVideoAvailable", {{"result", result}});
  return result;
}

void SimulatedAdMediation::ShowRewardedVideo(std::string_view placement) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Ads, "ShowRewardedVideo", {{"placement", placement}});
  if (video_.phase != Phase::Idle) {
    PostShowFailed(kAdErrorAlreadyShowing, "A rewarded video is already showing");
    return;
  }
  if (!available_) {
    PostShowFailed(kAdErrorNoFill, "No fill: no rewarded video is available");
    return;
  }
  if (mode_ == AdsMode::ShowFailed) {
    PostShowFailed(kAdErrorShowFailed, "The rewarded video failed to show");
    return;
  }
  video_.phase = Phase::Playing;
  video_.opened = false;
  video_.placement.name.assign(placement);
  video_.secondsLeft = timing_.videoSeconds;
  queue_.PostAfter(0.0, [this] {
    video_.opened = true;
    DeliverOpened();
    OnVideoShown(video_.placement.name, video_.secondsLeft);
    // A shown video is used up: the next one has to load after the close.
    ApplyAvailability(false);
    DeliverStarted();
  });
}

void SimulatedAdMediation::OnApplicationPause(bool paused) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Ads, "OnApplicationPause", {{"paused", paused}});
  paused_ = paused;
}

void SimulatedAdMediation::SetMode(AdsMode mode) {
  if (mode == mode_) return;
  log::info("ads: mode {}", AdsModeName(mode));
  mode_ = mode;
  nextFlap_ = Time::RealtimeSinceStartup() + timing_.flapSeconds;
  RefreshAvailability();
}

AdsMode SimulatedAdMediation::CycleMode() {
  SetMode(NextAdsMode(mode_));
  return mode_;
}

void SimulatedAdMediation::CloseVideo() {
  if (video_.phase == Phase::Playing || video_.phase == Phase::EndCard) Close();
}

void SimulatedAdMediation::Tick(double now) {
  const double elapsed = lastTick_ >= 0.0 ? now - lastTick_ : 0.0;
  lastTick_ = now;
  if (video_.phase == Phase::Playing && video_.opened && viewer_ == AdViewer::Decline) {
    // The viewer closes the video in the first frame it shows: no reward.
    Close();
  } else if (video_.phase == Phase::Playing && video_.opened && !paused_) {
    video_.secondsLeft = std::max(0.0, video_.secondsLeft - elapsed);
    OnVideoTick(video_.secondsLeft);
    if (video_.secondsLeft <= 0.0) FinishVideo();
  } else if (video_.phase == Phase::EndCard && (!WaitsForClose() || viewer_ == AdViewer::Accept)) {
    // The overlay went away while its close button waited (nobody is left to press it), or the
    // viewer who accepted closes the end card.
    Close();
  }
  if (mode_ == AdsMode::Flapping && now >= nextFlap_) {
    nextFlap_ = now + timing_.flapSeconds;
    if (video_.phase == Phase::Idle) PostAvailability(!available_);
  }
}

void SimulatedAdMediation::PostShowFailed(int code, std::string description) {
  log::info("ads: show failed ({}): {}", code, description);
  queue_.PostAfter(0.0, [this, error = AdError{code, std::move(description)}] { DeliverShowFailed(error); });
}

void SimulatedAdMediation::StartLoad(double delay) {
  if (loadTicket_ != 0) queue_.Cancel(loadTicket_);
  loadTicket_ = 0;
  if (mode_ == AdsMode::NoFill) return;
  loadTicket_ = queue_.PostAfter(delay, [this] {
    loadTicket_ = 0;
    if (mode_ != AdsMode::NoFill && video_.phase == Phase::Idle) ApplyAvailability(true);
  });
}

void SimulatedAdMediation::PostAvailability(bool available) {
  queue_.PostAfter(0.0, [this, available] { ApplyAvailability(available); });
}

void SimulatedAdMediation::ApplyAvailability(bool available) {
  if (available == available_) return;
  available_ = available;
  DeliverAvailabilityChanged(available);
}

void SimulatedAdMediation::RefreshAvailability() {
  if (mode_ == AdsMode::NoFill) {
    StartLoad(0.0);  // cancels a pending load
    if (available_) PostAvailability(false);
  } else if (!available_ && loadTicket_ == 0 && video_.phase == Phase::Idle) {
    StartLoad(timing_.loadSeconds);
  }
}

void SimulatedAdMediation::FinishVideo() {
  video_.phase = Phase::EndCard;
  const bool rewardAtEnd = mode_ != AdsMode::ClosedWithoutReward && mode_ != AdsMode::RewardedAfterClosed;
  // Delivered before the close is (posted first), so no later video can change it meanwhile.
  endedPlacement_.name.assign(video_.placement.name);
  queue_.PostAfter(0.0, [this, rewardAtEnd] {
    DeliverEnded();
    if (rewardAtEnd) DeliverRewarded(endedPlacement_);
  });
  if (!WaitsForClose() || viewer_ == AdViewer::Accept) Close();
}

void SimulatedAdMediation::Close() {
  const bool watched = video_.phase == Phase::EndCard;
  video_.phase = Phase::Closing;
  queue_.PostAfter(0.0, [this] {
    video_.phase = Phase::Idle;
    video_.opened = false;
    video_.placement.name.clear();
    video_.secondsLeft = 0.0;
    DeliverClosed();
    OnVideoHidden();
    StartLoad(timing_.loadSeconds);
  });
  // Real networks report some rewards only after the close; an early close earns nothing.
  const bool lateReward = watched && (mode_ == AdsMode::RewardedAfterClosed || mode_ == AdsMode::RewardedTwice);
  if (lateReward) {
    queue_.PostAfter(timing_.lateRewardSeconds, [this, placement = video_.placement] { DeliverRewarded(placement); });
  }
}

}  // namespace rs
