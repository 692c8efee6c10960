/*
 * Journals the rating prompt's opening and closing, and runs the waiting close callbacks.
 */
#include "platform/sdk/RatingPrompt.h"

#include "platform/sdk/Journal.h"

namespace rs {

void RatingPrompt::JournalShow() { Journal::Record(JournalSource::Rating, "Show"); }

void RatingPrompt::DeliverClosed(std::vector<CloseCallback>& callbacks, int stars) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Rating, "OnClosed", {{"stars", stars}});
  std::vector<CloseCallback> toRun;
  // Swapping keeps the loop valid if a callback adds to the caller's list.
  toRun.swap(callbacks);
  for (CloseCallback& callback : toRun) {
    if (callback) callback();
  }
}

}  // namespace rs
