#pragma once
#include "platform/sdk/NotificationQueue.h"
#include "platform/sdk/RatingPrompt.h"
#include "platform/sdk/SdkContract.h"

namespace rs {

/// The rating prompt for tests. By default it closes by itself in the next frame without a
/// rating; with SetAutoClose(false) it stays up until Close(stars). Checks that every close
/// callback is delivered from the frame loop.
class FakeRatingPrompt : public RatingPrompt {
 public:
  /// `queue` and `contract` must outlive this object.
  FakeRatingPrompt(NotificationQueue& queue, SdkContract& contract) : queue_(queue), contract_(contract) {}

  void Show(CloseCallback onClosed) override;
  bool Showing() const override { return showing_; }

  /// Whether a shown prompt closes by itself in the next frame (default true).
  void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }
  /// The player answers with `stars` (0: "Not now"); the callbacks run in the next delivery pass.
  void Close(int stars = 0);
  /// Show calls so far, and closes delivered.
  int ShowCount() const { return showCount_; }
  int ClosesDelivered() const { return closesDelivered_; }

 private:
  NotificationQueue& queue_;
  SdkContract& contract_;
  std::vector<CloseCallback> callbacks_;
  bool autoClose_ = true;
  bool showing_ = false;
  bool closing_ = false;
  int showCount_ = 0;
  int closesDelivered_ = 0;
};

}  // namespace rs
