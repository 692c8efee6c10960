/*
 * Names the haptic kinds and writes the journal lines that implementations share. The helpers do
 * nothing but journal, so an implementation has to call them itself, as FakeHaptics does.
 */
#include "platform/sdk/HapticsSdk.h"

#include "platform/sdk/Journal.h"

namespace rs {

// The names repeat the EnumNames table in HapticKind.h; a new kind must be added in both places
// with the same spelling.
std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::SoftImpact:
      return "SoftImpact";
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
    case HapticKind::Failure:
      return "Failure";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

void HapticsSdk::JournalIsSupported(bool result) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Haptics, "IsSupported", {{"result", result}});
}

void HapticsSdk::JournalOneShot(HapticKind kind) {
  if (Journal::Enabled()) Journal::Record(JournalSource::Haptics, "PlayOneShot", {{"kind", HapticKindName(kind)}});
}

void HapticsSdk::JournalStartContinuous(const ContinuousHapticDef& def) {
  // Checked first so that no field list is built while the journal is off.
  if (!Journal::Enabled()) return;
  Journal::Record(JournalSource::Haptics, "StartContinuous",
                  {{"intensity", def.intensity}, {"sharpness", def.sharpness}, {"duration", def.durationSeconds}});
}

void HapticsSdk::JournalStopContinuous() {
  if (Journal::Enabled()) Journal::Record(JournalSource::Haptics, "StopContinuous");
}

}  // namespace rs
