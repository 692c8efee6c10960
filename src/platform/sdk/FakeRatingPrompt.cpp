/*
 * Simulates a rating prompt whose close is posted to the queue, either by Show itself or by a
 * test. Callbacks gather in callbacks_, so several Show calls before the close share a single one.
 */
#include "platform/sdk/FakeRatingPrompt.h"

namespace rs {

namespace {
constexpr std::string_view kSdk = "rating";
}  // namespace

void FakeRatingPrompt::Show(CloseCallback onClosed) {
  SdkContract::CallScope call(contract_, kSdk, "Show");
  JournalShow();
  ++showCount_;
  if (!onClosed) contract_.Violation(kSdk, "Show without a close callback");
  callbacks_.push_back(std::move(onClosed));
  showing_ = true;
  if (autoClose_) Close(0);
}

void FakeRatingPrompt::Close(int stars) {
  // Ignores a close with no prompt up or with one already on its way, so the first star count
  // wins.
  if (!showing_ || closing_) return;
  closing_ = true;
  queue_.PostAfter(0.0, [this, stars] {
    contract_.CheckDelivery(kSdk, "OnClosed");
    // Both flags are cleared before the callbacks run, so a callback can show the prompt again.
    showing_ = false;
    closing_ = false;
    ++closesDelivered_;
    DeliverClosed(callbacks_, stars);
  });
}

}  // namespace rs
