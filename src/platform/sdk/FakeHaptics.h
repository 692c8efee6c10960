#pragma once
#include <vector>

#include "platform/sdk/HapticsSdk.h"

namespace rs {

/// The haptics library for tests: a scriptable support answer and a record of what was played.
class FakeHaptics : public HapticsSdk {
 public:
  bool IsSupported() override;
  void PlayOneShot(HapticKind kind) override;
  void StartContinuous(const ContinuousHapticDef& def) override;
  void StopContinuous() override;

  /// The support query's answer (default true).
  void SetSupported(bool supported) { supported_ = supported; }
  /// How often the support query was asked.
  int SupportQueries() const { return supportQueries_; }
  /// One-shot haptics in the order played.
  const std::vector<HapticKind>& OneShots() const { return oneShots_; }
  /// True between StartContinuous and StopContinuous.
  bool ContinuousRunning() const { return continuousRunning_; }
  /// The settings of the last continuous haptic, and how often one was started and stopped.
  const ContinuousHapticDef& LastContinuous() const { return lastContinuous_; }
  int ContinuousStarts() const { return continuousStarts_; }
  int ContinuousStops() const { return continuousStops_; }
  /// Forgets everything recorded (the support answer stays).
  void Clear();

 private:
  bool supported_ = true;
  int supportQueries_ = 0;
  std::vector<HapticKind> oneShots_;
  bool continuousRunning_ = false;
  ContinuousHapticDef lastContinuous_;
  int continuousStarts_ = 0;
  int continuousStops_ = 0;
};

}  // namespace rs
