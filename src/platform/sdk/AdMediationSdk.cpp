/*
 * Turns each ad notification into a journal entry followed by an event to the listeners. The entry
 * is written first, so anything a listener journals in response comes after its cause.
 */
#include "platform/sdk/AdMediationSdk.h"

#include "platform/sdk/Journal.h"

namespace rs {

void AdMediationSdk::DeliverOpened() {
  Journal::Record(JournalSource::Ads, "OnRewardedVideoOpened");
  opened_.Emit();
}

void AdMediationSdk::DeliverClosed() {
  Journal::Record(JournalSource::Ads, "OnRewardedVideoClosed");
  closed_.Emit();
}

void AdMediationSdk::DeliverAvailabilityChanged(bool available) {
  // The check skips building the argument list when nothing is being journaled; the event below is
  // emitted either way.
  if (Journal::Enabled())
    Journal::Record(JournalSource::Ads, "OnRewardedVideoAvailabilityChanged", {{"available", available}});
  availabilityChanged_.Emit(available);
}

void AdMediationSdk::DeliverStarted() {
  Journal::Record(JournalSource::Ads, "OnRewardedVideoStarted");
  started_.Emit();
}

void AdMediationSdk::DeliverEnded() {
  Journal::Record(JournalSource::Ads, "OnRewardedVideoEnded");
  ended_.Emit();
}

void AdMediationSdk::DeliverRewarded(const AdPlacement& placement) {
  if (Journal::Enabled()) {
    Journal::Record(
        JournalSource::Ads, "OnRewardedVideoRewarded",
        {{"placement", placement.name}, {"reward", placement.rewardName}, {"amount", placement.rewardAmount}});
  }
  // Listeners receive a reference to the caller's placement, so one that needs it after the emit
  // must copy it.
  rewarded_.Emit(placement);
}

void AdMediationSdk::DeliverShowFailed(const AdError& error) {
  if (Journal::Enabled()) {
    Journal::Record(JournalSource::Ads, "OnRewardedVideoShowFailed",
                    {{"code", error.code}, {"description", error.description}});
  }
  showFailed_.Emit(error);
}

}  // namespace rs
