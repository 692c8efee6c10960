#pragma once

namespace rs {

/// A component that also derives from this hears when the trigger entries of a physics step are
/// all in: once per step, after every entry of that step has been delivered and before the exits
/// of pairs that began and ended within the same step (see Collider::SetContinuous). Only a
/// component that received at least one entry in the step is told. A component that must act on
/// several entries of one step in an order of its own gathers them in OnTriggerEntry and acts
/// here. Main thread only.
class TriggerStepListener {
 public:
  /// From the physics system, at the point described above; the same rules as OnTriggerEntry
  /// apply (it may disable, deactivate or destroy colliders and objects).
  virtual void OnTriggerEntriesDelivered() = 0;

 protected:
  ~TriggerStepListener() = default;
};

}  // namespace rs
