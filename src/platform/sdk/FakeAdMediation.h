#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/sdk/SdkContract.h"
#include "platform/sdk/SimulatedAdMediation.h"

namespace rs {

/// What happened to one shown video, as the notifications told it: how many of each arrived.
struct FakeVideoRecord {
  /// The placement name of the show call.
  std::string placement;
  /// How many of each notification arrived for this video.
  int opened = 0;
  int started = 0;
  int ended = 0;
  int rewarded = 0;
  int closed = 0;
  int showFailed = 0;
};

/// The ad-mediation SDK for tests: the simulated network in any AdsMode with short default
/// timings (a video is available in the first frame and plays for 1 s), no overlay (videos close
/// by themselves unless CloseVideo ends them early). Records every call and, per shown video,
/// every notification. Checks its contract (see SdkContract): no show while a video is showing,
/// no show when the last availability query would have said no, every opened video closed once.
class FakeAdMediation : public SimulatedAdMediation {
 public:
  /// Available at once, 1 s videos, the late reward 0.4 s after the close, 1.5 s flaps.
  static AdTimingDef FastTimings() { return AdTimingDef{0.0, 1.0, 0.4, 1.5}; }

  /// `queue` and `contract` must outlive this object.
  FakeAdMediation(NotificationQueue& queue, SdkContract& contract, AdsMode mode = AdsMode::Normal,
                  const AdTimingDef& timing = FastTimings());

  void Init(std::string_view appKey) override;
  void SetNetworkStateTracking(bool enabled) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::string_view placement) override;
  void OnApplicationPause(bool paused) override;

  /// Every call in order, e.g. "IsRewardedVideoAvailable -> true", "ShowRewardedVideo Skip".
  const std::vector<std::string>& Calls() const { return calls_; }
  /// One record per ShowRewardedVideo call, in order.
  const std::vector<FakeVideoRecord>& Videos() const { return videos_; }
  /// Availability-changed notifications delivered, in order.
  const std::vector<bool>& AvailabilityChanges() const { return availabilityChanges_; }
  /// Checks that every video that opened has closed exactly once; records a violation otherwise.
  /// Call at the end of a test, after the last video had time to close.
  void CheckAllVideosClosed();

 private:
  void Track();
  FakeVideoRecord* Playing();

  // The record of the video last accepted for playing, and those of refused shows whose failure
  // notification is still to come (oldest first).
  int playing_ = -1;
  std::deque<int> failuresDue_;
  SdkContract& contract_;
  std::vector<std::string> calls_;
  std::vector<FakeVideoRecord> videos_;
  std::vector<bool> availabilityChanges_;
};

}  // namespace rs
