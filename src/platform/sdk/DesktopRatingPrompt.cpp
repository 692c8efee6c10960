/*
 * Runs one rating prompt at a time, from Show to a single close that answers the waiting callbacks
 * together. showing_ spans the whole prompt and closing_ its last stretch, from the chosen answer
 * until the queued close step, so later answers are ignored. Zero stars stand for "Not now".
 */
#include "platform/sdk/DesktopRatingPrompt.h"

#include "platform/core/Log.h"
#include "platform/sdk/Journal.h"

namespace rs {

DesktopRatingPrompt::DesktopRatingPrompt(NotificationQueue& queue, double autoCloseSeconds)
    : queue_(queue), autoCloseSeconds_(autoCloseSeconds) {}

void DesktopRatingPrompt::Show(CloseCallback onClosed) {
  JournalShow();
  callbacks_.push_back(std::move(onClosed));
  // A request during a prompt, even a closing one, only joins the list and gets that prompt's
  // answer.
  if (showing_) return;
  showing_ = true;
  closing_ = false;
  queue_.PostAfter(0.0, [this] {
    shownOn_ = presenter_;
    if (shownOn_ != nullptr) {
      shownOn_->Show();
      return;
    }
    log::info("rating: prompt requested (no dialog to draw it); closing as 'Not now' in {:.1f} s", autoCloseSeconds_);
    queue_.PostAfter(autoCloseSeconds_, [this] {
      if (showing_ && !closing_) Close(0);
    });
  });
}

void DesktopRatingPrompt::SetPresenter(RatingPresenter* presenter) {
  if (showing_ && !closing_ && shownOn_ != nullptr && presenter != shownOn_) {
    // Done while the old presenter can still be reached; clearing shownOn_ keeps the queued close
    // from touching it again.
    shownOn_->Hide();
    shownOn_ = nullptr;
    Close(0);
  }
  presenter_ = presenter;
}

void DesktopRatingPrompt::Rate(int stars) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Rating, "Rate", {{"stars", stars}});
  if (!showing_ || closing_) return;
  if (stars < 1 || stars > kMaxStars) {
    log::error("rating: {} stars is outside 1 to {}; the rating was ignored", stars, kMaxStars);
    return;
  }
  lastRating_ = stars;
  log::info("rating: {} of {} stars", stars, kMaxStars);
  Close(stars);
}

void DesktopRatingPrompt::NotNow() {
  Journal::Record(JournalSource::Rating, "NotNow");
  if (showing_ && !closing_) Close(0);
}

void DesktopRatingPrompt::Close(int stars) {
  closing_ = true;
  queue_.PostAfter(0.0, [this, stars] {
    if (shownOn_ != nullptr && shownOn_ == presenter_) shownOn_->Hide();
    shownOn_ = nullptr;
    // Cleared before delivery so that a callback calling Show starts a new prompt.
    showing_ = false;
    closing_ = false;
    DeliverClosed(callbacks_, stars);
  });
}

}  // namespace rs
