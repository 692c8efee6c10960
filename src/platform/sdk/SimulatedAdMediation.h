#pragma once
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AdsMode.h"
#include "platform/sdk/NotificationQueue.h"

namespace rs {

/// Timings of the simulated ad network, in real seconds.
struct AdTimingDef {
  /// From start-up (and from each close) until a video is available.
  double loadSeconds = 1.0;
  /// Length of a video (the overlay's countdown).
  double videoSeconds = 5.0;
  /// How long after the close a late reward arrives (rewarded-after-closed, rewarded-twice).
  double lateRewardSeconds = 0.4;
  /// Half period of the flapping availability.
  double flapSeconds = 1.5;
};

/// Network codes of the simulated show failures.
constexpr int kAdErrorNoFill = 509;
constexpr int kAdErrorShowFailed = 520;
constexpr int kAdErrorAlreadyShowing = 526;

/// A rewarded-video network simulated on real time, with the fault modes of AdsMode. The desktop
/// SDK (with its overlay) and the test double are built on it. The countdown runs while the
/// global time scale is 0 and stops while the application is paused.
class SimulatedAdMediation : public AdMediationSdk {
 public:
  /// `queue` must outlive this object.
  SimulatedAdMediation(NotificationQueue& queue, AdsMode mode, const AdTimingDef& timing);

  void Init(std::string_view appKey) override;
  void SetNetworkStateTracking(bool enabled) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::string_view placement) override;
  void OnApplicationPause(bool paused) override;

  /// Switches the fault mode; availability follows (no-fill withdraws the loaded video, leaving
  /// it starts a load).
  void SetMode(AdsMode mode);
  /// The current fault mode.
  AdsMode Mode() const { return mode_; }
  /// Who answers the videos from now on (see AdViewer); a video already showing follows it too.
  void SetViewer(AdViewer viewer) { viewer_ = viewer; }
  AdViewer Viewer() const { return viewer_; }
  /// Switches to the next mode (a keyboard shortcut of the desktop build); returns it.
  AdsMode CycleMode();

  /// The player closes the video (the overlay's close button): before its end this gives no
  /// reward; after its end it closes the end card. Ignored when no video is showing.
  void CloseVideo();

  /// Advances the countdown and the flapping availability to real time `now`; called by the
  /// installed SDK system every frame before the queue delivers.
  void Tick(double now);

  /// What IsRewardedVideoAvailable would answer, without journaling a call.
  bool AvailableNow() const { return available_ && video_.phase == Phase::Idle; }
  /// True from a successful show until its close notification has been delivered.
  bool VideoShowing() const { return video_.phase != Phase::Idle; }
  /// Real seconds left in the showing video (0 when none).
  double SecondsLeft() const { return video_.secondsLeft; }
  /// Whether network tracking was switched on, and whether the application is paused.
  bool NetworkStateTracking() const { return networkTracking_; }
  bool Paused() const { return paused_; }

 protected:
  /// Hooks for an overlay, run in the frame loop: the video opened, its countdown moved, it closed.
  virtual void OnVideoShown(const std::string& placement, double secondsLeft) { (void)placement, (void)secondsLeft; }
  virtual void OnVideoTick(double secondsLeft) { (void)secondsLeft; }
  virtual void OnVideoHidden() {}
  /// True when the video waits for the player's close after its end (an overlay is shown);
  /// false closes it by itself at the end.
  virtual bool WaitsForClose() const { return false; }

  NotificationQueue& Queue() { return queue_; }

 private:
  // Playing: the countdown runs. EndCard: it has ended, the close button waits. Closing: the
  // close is queued; a new show still fails until it has been delivered.
  enum class Phase { Idle, Playing, EndCard, Closing };
  struct Video {
    Phase phase = Phase::Idle;
    bool opened = false;
    AdPlacement placement;
    double secondsLeft = 0.0;
  };
  static constexpr size_t kPlacementRoom = 64;

  void PostShowFailed(int code, std::string description);
  void StartLoad(double delay);
  void PostAvailability(bool available);
  void ApplyAvailability(bool available);
  void RefreshAvailability();
  void FinishVideo();
  void Close();

  NotificationQueue& queue_;
  AdsMode mode_;
  AdViewer viewer_ = AdViewer::Player;
  AdTimingDef timing_;
  Video video_;
  // The placement of the video that ended, for its rewarded notification.
  AdPlacement endedPlacement_;
  bool available_ = false;
  bool networkTracking_ = false;
  bool paused_ = false;
  bool initialized_ = false;
  NotificationTicket loadTicket_ = 0;
  double lastTick_ = -1.0;
  double nextFlap_ = 0.0;
};

}  // namespace rs
