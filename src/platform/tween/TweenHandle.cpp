/*
 * Carries out handle calls by looking up the live record behind a slot and generation, then
 * editing it in place. The lookup is repeated in every call that needs the record; when it finds
 * nothing, setters just return the handle and queries answer false or 0. Options that would change
 * a tween's timing inside a sequence are refused with a warning. The From calls go on to
 * TweenDriver, which moves the target at once, while the other options only change stored
 * settings.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace rs {

// A missing system gives the same nullptr as a dead tween, so callers need one test. Use the
// pointer within the call and do not store it; the handle keeps only the slot and generation.
template <class Self>
TweenRecord* TweenControls<Self>::Record() const {
  TweenSystem* system = TweenSystem::Current();
  return system != nullptr ? system->Find(slot_, generation_) : nullptr;
}

// A parent slot means a sequence already holds the tween. True tells the caller to leave the
// record alone; the warning has then been logged.
template <class Self>
bool TweenControls<Self>::TimingLocked(const TweenRecord& r, const char* option) const {
  if (r.parent == kNoTweenSlot) return false;
  log::warn("tween: {} ignored on a tween already placed in a sequence; set it before adding it", option);
  return true;
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
  return Record() != nullptr;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
  const TweenRecord* r = Record();
  // A tween still waiting for its delay counts as playing.
  return r != nullptr && !r->paused;
}

template <class Self>
float TweenControls<Self>::Elapsed() const {
  const TweenRecord* r = Record();
  return r != nullptr ? r->position : 0.0f;
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) const {
  // KillRecord takes the slot without the generation, so this lookup is what keeps an old handle
  // from killing another tween that now uses the slot. It also proves that Current() is not null.
  if (Record() != nullptr) TweenSystem::Current()->KillRecord(slot_, complete);
}

template <class Self>
void TweenControls<Self>::Pause() const {
  if (TweenRecord* r = Record(); r != nullptr && !TimingLocked(*r, "Pause")) r->paused = true;
}

template <class Self>
void TweenControls<Self>::Play() const {
  // Unlike Pause, this is accepted for a tween inside a sequence.
  if (TweenRecord* r = Record()) r->paused = false;
}

template <class Self>
void TweenControls<Self>::CatchUp() const {
  if (TweenRecord* r = Record()) TweenDriver::CatchUp(*r);
}

template <class Self>
Self TweenControls<Self>::SetEase(Ease ease) const {
  if (TweenRecord* r = Record()) r->ease = ease;
  return Me();
}

template <class Self>
Self TweenControls<Self>::SetDelay(float seconds) const {
  if (TweenRecord* r = Record(); r != nullptr && !TimingLocked(*r, "SetDelay")) {
    // A negative delay becomes 0.
    r->delay = std::max(seconds, 0.0f);
  }
  return Me();
}

template <class Self>
Self TweenControls<Self>::SetLoops(int count, LoopMode mode) const {
  if (TweenRecord* r = Record(); r != nullptr && !TimingLocked(*r, "SetLoops")) {
    // Any negative count means endless, so -3 becomes kLoopForever; 0 becomes 1 and 4 stays 4.
    r->loops = count < 0 ? kLoopForever : std::max(count, 1);
    r->loopMode = mode;
  }
  return Me();
}

template <class Self>
Self TweenControls<Self>::SetRelative(bool relative) const {
  // Only a flag, read when the start is captured or when From runs. Set after From it has no
  // effect, because the end has been resolved by then.
  if (TweenRecord* r = Record()) r->relative = relative;
  return Me();
}

template <class Self>
Self TweenControls<Self>::SetUnscaled(bool unscaled) const {
  if (TweenRecord* r = Record()) r->unscaled = unscaled;
  return Me();
}

template <class Self>
Self TweenControls<Self>::SetSkipWhileHidden(bool skip) const {
  if (TweenRecord* r = Record()) r->skipHidden = skip;
  return Me();
}

template <class Self>
Self TweenControls<Self>::SetId(int id) const {
  if (TweenRecord* r = Record()) {
    // A separate flag, so no integer has to be reserved to mean "no id".
    r->hasId = true;
    r->id = id;
  }
  return Me();
}

template <class Self>
Self TweenControls<Self>::SetTarget(const Object& target) const {
  // Replaces only the kill target. The driven object stays as it was, and TargetsAlive then
  // requires both to be alive.
  if (TweenRecord* r = Record()) r->target = target.Id();
  return Me();
}

template <class Self>
Self TweenControls<Self>::From() const {
  // Sequences and other records that are not plain tweens are left unchanged.
  if (TweenRecord* r = Record(); r != nullptr && r->kind == TweenKind::Tween) TweenDriver::ApplyFrom(*r, nullptr);
  return Me();
}

// The caller's lookup serves only as a null test; being const, it cannot be written through, so
// the record is looked up again.
template <class Self>
Self TweenControls<Self>::SetStart(const TweenRecord* found, int kind, const float* values) const {
  if (found == nullptr) return Me();
  TweenRecord* r = Record();
  // Compares with inputKind rather than valueKind, because a fade takes a float although it writes
  // a colour. On a mismatch the handle is returned before the record or the target changes.
  RS_CHECK(static_cast<int>(r->inputKind) == kind, return Me(),
           "tween: From(value) given a value of another kind than the tween animates");
  TweenValue start;
  // Reads four floats whatever the kind, so each From overload must pass a full array padded with
  // zeros.
  std::copy(values, values + 4, start.v);
  TweenDriver::ApplyFrom(*r, &start);
  return Me();
}

template <class Self>
Self TweenControls<Self>::From(float start) const {
  // The number goes first even for a Y move or a fade; ApplyFrom shifts it to the component the
  // tween writes.
  const float v[4] = {start, 0, 0, 0};
  return SetStart(Record(), static_cast<int>(TweenValueKind::Float), v);
}

template <class Self>
Self TweenControls<Self>::From(const Vec2& start) const {
  const float v[4] = {start.x, start.y, 0, 0};
  return SetStart(Record(), static_cast<int>(TweenValueKind::Vec2), v);
}

template <class Self>
Self TweenControls<Self>::From(const Vec3& start) const {
  const float v[4] = {start.x, start.y, start.z, 0};
  return SetStart(Record(), static_cast<int>(TweenValueKind::Vec3), v);
}

template <class Self>
Self TweenControls<Self>::From(const ColorRGBA& start) const {
  const float v[4] = {start.r, start.g, start.b, start.a};
  return SetStart(Record(), static_cast<int>(TweenValueKind::Color), v);
}

template <class Self>
Self TweenControls<Self>::From(const Quat& start) const {
  // Same x, y, z, w order as TweenDriver::Pack, which ToQuat relies on when unpacking.
  const float v[4] = {start.x, start.y, start.z, start.w};
  return SetStart(Record(), static_cast<int>(TweenValueKind::Quat), v);
}

template <class Self>
Self TweenControls<Self>::SetCallback(uint8_t which, TweenCallback callback) const {
  if (TweenRecord* r = Record()) {
    // Callbacks are stored in the pool by slot, apart from the record, which only flags the ones
    // that were set. Setting the same callback again replaces the earlier one; they do not add up.
    CallbackOf(TweenSystem::Current()->pool_.Callbacks(slot_), which) = std::move(callback);
    r->callbacks |= which;
  }
  return Me();
}

template <class Self>
Self TweenControls<Self>::OnStart(TweenCallback callback) const {
  return SetCallback(kOnStart, std::move(callback));
}

template <class Self>
Self TweenControls<Self>::OnUpdate(TweenCallback callback) const {
  return SetCallback(kOnUpdate, std::move(callback));
}

template <class Self>
Self TweenControls<Self>::OnLoopComplete(TweenCallback callback) const {
  return SetCallback(kOnLoopComplete, std::move(callback));
}

template <class Self>
Self TweenControls<Self>::OnComplete(TweenCallback callback) const {
  return SetCallback(kOnComplete, std::move(callback));
}

// The member bodies exist only in this source file, so these lines generate them for both handle
// types. A further handle type needs its own line here, or its calls will not link.
template class TweenControls<TweenHandle>;
template class TweenControls<SequenceHandle>;

}  // namespace rs
