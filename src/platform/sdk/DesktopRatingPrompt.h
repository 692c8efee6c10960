#pragma once
#include "platform/sdk/NotificationQueue.h"
#include "platform/sdk/RatingPresenter.h"
#include "platform/sdk/RatingPrompt.h"

namespace rs {

/// The desktop rating prompt: a small in-game dialog drawn by a RatingPresenter, answered with
/// one to five stars or "Not now". Without a presenter (headless, or before the interface sets
/// one) the request is logged and the prompt closes by itself as "Not now" after
/// `autoCloseSeconds` of real time.
class DesktopRatingPrompt : public RatingPrompt {
 public:
  /// The most stars a rating can give.
  static constexpr int kMaxStars = 5;

  /// `queue` must outlive this object.
  DesktopRatingPrompt(NotificationQueue& queue, double autoCloseSeconds);

  void Show(CloseCallback onClosed) override;
  bool Showing() const override { return showing_; }

  /// The overlay, not owned; nullptr to go back to closing by itself. Replacing the presenter
  /// that shows the dialog closes it as "Not now", since nobody could answer it any more.
  void SetPresenter(RatingPresenter* presenter);

  /// The player gave `stars` (1 to 5); the prompt closes. Ignored when it is not showing.
  void Rate(int stars);
  /// The player chose "Not now"; the prompt closes. Ignored when it is not showing.
  void NotNow();
  /// The stars of the last rating, 0 when none was given yet.
  int LastRating() const { return lastRating_; }

 private:
  void Close(int stars);

  NotificationQueue& queue_;
  double autoCloseSeconds_;
  RatingPresenter* presenter_ = nullptr;
  RatingPresenter* shownOn_ = nullptr;
  std::vector<CloseCallback> callbacks_;
  bool showing_ = false;
  bool closing_ = false;
  int lastRating_ = 0;
};

}  // namespace rs
