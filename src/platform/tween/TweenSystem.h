#pragma once
#include "platform/scene/Engine.h"
#include "platform/tween/TweenPool.h"
#include "platform/tween/TweenTimeline.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rs {

class Object;
class Tween;
class SequenceHandle;
template <class Self>
class TweenControls;

/// Settings of a TweenSystem.
struct TweenSystemDef {
  /// Tween records made up front; past that the pool grows by blocks of 256 (an allocation).
  size_t capacity = 1024;
};

/// Owns every tween, sequence and delayed call and advances them in the frame's tween slot:
/// after the every-frame hooks, scaled tweens by the scaled delta and unscaled ones by the
/// unscaled delta. The app makes one at start-up and adds it to the Engine
/// (`engine.AddSystem(&tweens)`); the newest one is the current system that the static `Tween`
/// calls and the handles use. Destroying it (after removing it from the Engine) drops all its
/// tweens without running callbacks, and every handle then reads as inactive. Main thread only.
class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(const TweenSystemDef& def = {});
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// The system that `Tween::...` uses, or nullptr when none exists.
  static TweenSystem* Current();

  /// The frame's tween slot.
  void AdvanceTweens(Engine& engine, float scaledDelta, float unscaledDelta) override;
  /// Advances every playing tween once (seconds); tweens created meanwhile wait for the next
  /// update. Records killed or completed are returned to the pool at the end.
  void Update(float scaledDelta, float unscaledDelta);

  /// Tweens and sequences alive at the top level (not counting what is nested in sequences).
  size_t ActiveCount() const;
  /// Records the pool holds without growing, and records in use (nested ones and the dead
  /// waiting for the end of the update included).
  size_t PoolCapacity() const { return pool_.Capacity(); }
  size_t RecordsInUse() const { return pool_.InUse(); }

 private:
  friend class Tween;
  friend class SequenceHandle;
  template <class Self>
  friend class TweenControls;

  /// A fresh top-level record of `kind`; it plays from the next update.
  uint32_t Create(TweenKind kind, float duration);
  /// The record behind a handle, or nullptr once it is gone.
  TweenRecord* Find(uint32_t slot, uint32_t generation);
  void KillRecord(uint32_t slot, bool complete);

  /// Which records a kill reaches: all, or those of one target or one id.
  struct Filter {
    enum class By { All, Target, Id } by = By::All;
    ObjectId target{};
    int id = 0;
    bool Matches(const TweenRecord& r) const;
  };
  /// Kills (or completes) the alive records that match, nested ones too; returns how many.
  int KillMatching(const Filter& filter, bool complete);
  bool AnyMatching(const Filter& filter);
  void Collect(uint32_t slot, const Filter& filter);
  void Compact();
  void Reclaim(uint32_t slot);

  TweenPool pool_;
  TweenTimeline timeline_;
  std::vector<uint32_t> active_;  // top-level records in creation order
  std::vector<std::pair<uint32_t, uint32_t>> matches_;  // slot and generation, for kills
  bool updating_ = false;
};

}  // namespace rs
