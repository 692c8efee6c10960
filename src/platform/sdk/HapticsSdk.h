#pragma once
#include "platform/sdk/HapticKind.h"

namespace rs {

/// A continuous haptic: intensity and sharpness from 0 to 1, duration in real seconds.
struct ContinuousHapticDef {
  /// 0 to 1.
  float intensity = 1.0f;
  float sharpness = 0.0f;
  float durationSeconds = 10.0f;
};

/// The haptics library: a support query, one-shot haptics and one continuous haptic at a time.
/// Every call is journaled (source "haptics"). Main thread only; calls return at once.
class HapticsSdk {
 public:
  virtual ~HapticsSdk() = default;
  /// Whether this device plays the game's haptic kinds (asked once at preload).
  virtual bool IsSupported() = 0;
  /// Plays one haptic of `kind`.
  virtual void PlayOneShot(HapticKind kind) = 0;
  /// Starts the continuous haptic, replacing one already running; it lasts at most
  /// `def.durationSeconds` of real time.
  virtual void StartContinuous(const ContinuousHapticDef& def) = 0;
  /// Stops the continuous haptic; harmless when none runs.
  virtual void StopContinuous() = 0;

 protected:
  /// The journal lines shared by every implementation.
  static void JournalIsSupported(bool result);
  static void JournalOneShot(HapticKind kind);
  static void JournalStartContinuous(const ContinuousHapticDef& def);
  static void JournalStopContinuous();
};

}  // namespace rs
