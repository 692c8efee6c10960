#pragma once
#include <string>
#include <string_view>

#include "platform/sdk/SdkEvent.h"

namespace rs {

/// The placement record a reward notification carries.
struct AdPlacement {
  /// The placement name given to the show call ("Skip", "Unlock_Gift", ...).
  std::string name;
  /// The reward the mediation service set up for the placement (the game does not use it).
  std::string rewardName = "reward";
  /// The reward amount the mediation service set up.
  int rewardAmount = 1;
};

/// Why a rewarded video did not show: a network code and a description.
struct AdError {
  /// The network's error code (see SimulatedAdMediation for the simulated ones).
  int code = 0;
  /// A readable reason.
  std::string description;
};

/// The ad-mediation SDK's rewarded videos. Every call and every notification is journaled (source
/// "ads"). The seven notifications arrive on the main thread in the frame loop, never inside the
/// call that caused them, and on real time (they come while the global time scale is 0).
/// Like real networks, the implementations may send the reward before or after the close, twice,
/// or not at all (see AdsMode). Main thread only.
class AdMediationSdk {
 public:
  virtual ~AdMediationSdk() = default;

  /// The video covers the game.
  SdkEvent<>& Opened() { return opened_; }
  /// The video is gone and the game is back (with or without a reward, before or after it).
  SdkEvent<>& Closed() { return closed_; }
  /// A video became available (true) or stopped being available (false).
  SdkEvent<bool>& AvailabilityChanged() { return availabilityChanged_; }
  /// Playback began.
  SdkEvent<>& Started() { return started_; }
  /// Playback reached its end.
  SdkEvent<>& Ended() { return ended_; }
  /// The player earned the reward of the placement.
  SdkEvent<const AdPlacement&>& Rewarded() { return rewarded_; }
  /// A show call could not show a video; no other notification follows for that call.
  SdkEvent<const AdError&>& ShowFailed() { return showFailed_; }

  /// Starts the SDK with the mediation service's application key (the publisher SDK normally
  /// does this itself; the game does not need to).
  virtual void Init(std::string_view appKey) = 0;
  /// Switches the tracking of the network state on or off.
  virtual void SetNetworkStateTracking(bool enabled) = 0;
  /// Whether a rewarded video can be shown right now (asked live each time, never cached).
  virtual bool IsRewardedVideoAvailable() = 0;
  /// Shows a rewarded video for the placement name; the outcome arrives as notifications.
  virtual void ShowRewardedVideo(std::string_view placement) = 0;
  /// The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) = 0;

 protected:
  /// Journal each notification, then emit it.
  void DeliverOpened();
  void DeliverClosed();
  void DeliverAvailabilityChanged(bool available);
  void DeliverStarted();
  void DeliverEnded();
  void DeliverRewarded(const AdPlacement& placement);
  void DeliverShowFailed(const AdError& error);

 private:
  SdkEvent<> opened_;
  SdkEvent<> closed_;
  SdkEvent<bool> availabilityChanged_;
  SdkEvent<> started_;
  SdkEvent<> ended_;
  SdkEvent<const AdPlacement&> rewarded_;
  SdkEvent<const AdError&> showFailed_;
};

}  // namespace rs
