/*
 * Records haptic calls instead of playing anything; each call is journaled first, then counted or
 * stored.
 */
#include "platform/sdk/FakeHaptics.h"

namespace rs {

bool FakeHaptics::IsSupported() {
  ++supportQueries_;
  JournalIsSupported(supported_);
  return supported_;
}

void FakeHaptics::PlayOneShot(HapticKind kind) {
  JournalOneShot(kind);
  oneShots_.push_back(kind);
}

void FakeHaptics::StartContinuous(const ContinuousHapticDef& def) {
  JournalStartContinuous(def);
  continuousRunning_ = true;
  lastContinuous_ = def;
  ++continuousStarts_;
}

void FakeHaptics::StopContinuous() {
  // Counted even when nothing is running, so starts and stops need not match: two starts and one
  // stop leave continuousRunning_ false.
  JournalStopContinuous();
  continuousRunning_ = false;
  ++continuousStops_;
}

void FakeHaptics::Clear() {
  oneShots_.clear();
  supportQueries_ = continuousStarts_ = continuousStops_ = 0;
  continuousRunning_ = false;
}

}  // namespace rs
