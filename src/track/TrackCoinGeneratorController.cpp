/*
 * Lays one pass of coins along a track part. GenerateCoins resets the pattern state, borrows two
 * scratch transforms from the GameManager, checks the configuration and hands over to the walk for
 * the part's shape. Each walk steps the cursor through coinCount positions and calls
 * PlacePosition, which turns the pattern into side offsets and creates the coins, then
 * UpdateIntermittentState, which moves the on/off runs along. The zig-zag and run counters are
 * members that carry over from one position to the next.
 */
#include "track/TrackCoinGeneratorController.h"

#include "game/GameManager.h"
#include "level/TrackPartController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerRigLookup.h"

#include <algorithm>

namespace rs {

namespace {
// Hill rays start this far above the part's starting point, so they come down onto the surface
// from above wherever it rises.
constexpr float kHillRayHeight = 300.0f;
// More positions than any part could show: a typing slip in the level data must not lay millions.
constexpr int kMaxPositions = 1000;
}  // namespace

void TrackCoinGeneratorController::Describe(Fields<TrackCoinGeneratorController>& f) {
  using T = TrackCoinGeneratorController;
  f.Add("EnableCoinGeneration", &T::EnableCoinGeneration)
      .Add("autoInitCoinGeneration", &T::autoInitCoinGeneration)
      .Add("coinCount", &T::coinCount).Range(0, kMaxPositions)
      .Add("coinTemplate", &T::coinTemplate)
      .Add("trackPartType", &T::trackPartType)
      .Add("generationPattern", &T::generationPattern)
      .Add("zigZagFrequency", &T::zigZagFrequency).Range(1)
      .Add("enableIntermittent", &T::enableIntermittent)
      .Add("intOnCount", &T::intOnCount)
      .Add("intOffCount", &T::intOffCount)
      .Add("centerToSideDistance", &T::centerToSideDistance)
      .Add("zigZagEase", &T::zigZagEase)
      .Add("hillCollider", &T::hillCollider)
      .Add("isLeftTurn", &T::isLeftTurn);
}

// Both references are cached here, and GenerateCoins relies on them: without the manager it logs
// an error and lays nothing.
void TrackCoinGeneratorController::OnCreate() {
  gameManager = FindComponentOnObject<GameManager>(GetScene(), "GameManager");
  trackPart = GetComponent<TrackPartController>();
}

void TrackCoinGeneratorController::OnBeforeFirstFrame() {
  if (EnableCoinGeneration && autoInitCoinGeneration) GenerateCoins();
}

void TrackCoinGeneratorController::Init() { GenerateCoins(); }

bool TrackCoinGeneratorController::okToInstantiate() const { return !enableIntermittent || intermittentState; }

// With intOnCount 3 and intOffCount 2, positions 0 to 2 get coins, 3 and 4 stay empty, and 5
// starts the next run. The walks call this after placing, so the state already holds for the
// position that follows.
void TrackCoinGeneratorController::UpdateIntermittentState() {
  if (!enableIntermittent) return;
  // One switch per position at most, so that the runs are intOnCount and intOffCount long.
  if (intermittentState) {
    if (intermittentCounter < intOnCount - 1) {
      ++intermittentCounter;
    } else {
      intermittentState = false;
      intermittentCounter = 0;
    }
  } else if (intermittentCounter < intOffCount - 1) {
    ++intermittentCounter;
  } else {
    intermittentState = true;
    intermittentCounter = 0;
  }
}

SceneObject* TrackCoinGeneratorController::InstantiateCoin(const Vec3& point, const Quat& rotation) {
  Scene* scene = GetScene();
  if (!coinTemplate || scene == nullptr) return nullptr;
  SceneObject* parent = trackPart ? &trackPart->Owner() : &Owner();
  SceneObject* coin = scene->Instantiate(*coinTemplate.value, parent);
  // Set after parenting and in world space, so the parent's own placement does not shift the coin.
  coin->SetPositionAndRotation(point, rotation);
  return coin;
}

// Stops at the first fault, so error names one field at a time. The part is read from the object
// afresh instead of from trackPart, so the answer does not depend on OnCreate having run.
bool TrackCoinGeneratorController::CheckConfiguration(std::string& error) const {
  const std::string where = Owner().Path() + ": TrackCoinGeneratorController.";
  // Passes before the other fields are looked at, so a generator with no coins may leave them
  // unset.
  if (coinCount <= 0) return true;  // nothing to lay
  if (!coinTemplate) {
    error = where + "coinTemplate names no coin template";
    return false;
  }
  const auto* part = GetComponent<TrackPartController>();
  if (part == nullptr) {
    error = where + "trackPartType: the object carries no TrackPartController to read its points from";
    return false;
  }
  if (!part->startingPoint || !part->endingpoint) {
    error = where + "trackPartType: the TrackPartController lacks its startingPoint or endingpoint";
    return false;
  }
  if (trackPartType == TrackPartType::Hill && !hillCollider) {
    error = where + "hillCollider names no collider, which a Hill part needs";
    return false;
  }
  if (trackPartType == TrackPartType::Curve && !part->archCenterPoint) {
    error = where + "trackPartType is Curve, but the TrackPartController has no archCenterPoint";
    return false;
  }
  return true;
}

void TrackCoinGeneratorController::GenerateCoins() {
  // Starting afresh makes every pass open with an "on" run and a rising zig-zag, whatever an
  // earlier pass left behind.
  currentZigZagCount = 0;
  intermittentState = true;
  intermittentCounter = 0;
  currentZigZagDirection = true;

  GameManager* hub = gameManager.Get();
  SceneObject* cursor = hub != nullptr ? hub->utilTransform.Get() : nullptr;
  SceneObject* pivot = hub != nullptr ? hub->utilTransform2.Get() : nullptr;
  if (cursor == nullptr || pivot == nullptr) {
    log::error("{}: no coins laid: the GameManager lends no utilTransform and utilTransform2", Owner().Path());
    return;
  }
  std::string error;
  if (!CheckConfiguration(error)) {
    log::error("no coins laid: {}", error);
    return;
  }
  // The scratch transforms are shared, so they are freed from any parent first; otherwise moving
  // one could carry the other along.
  cursor->SetParent(nullptr);
  pivot->SetParent(nullptr);
  const TrackPartController* part = trackPart.Get();
  if (coinCount > 0 && part != nullptr) {
    // CheckConfiguration has already made sure that both points exist, as well as the collider or
    // arch centre that the chosen shape needs.
    const Vec3 start = part->startingPoint->Position();
    const Vec3 end = part->endingpoint->Position();
    switch (trackPartType) {
      case TrackPartType::Straight: GenerateStraight(*cursor, start, end); break;
      case TrackPartType::Hill: GenerateHill(*cursor, start, end); break;
      case TrackPartType::Curve: GenerateCurve(*cursor, *pivot, start, end); break;
    }
  }
  // A curve leaves the cursor hanging from the pivot; this undoes it for the next user.
  cursor->SetParent(nullptr);
  pivot->SetParent(nullptr);
}

void TrackCoinGeneratorController::GenerateStraight(SceneObject& cursor, const Vec3& start, const Vec3& end) {
  // The step is the horizontal length over N but is taken along the (maybe sloped) line, so a
  // sloped part ends its coins short of its end.
  const float step = math::HorizontalDistance(start, end) / static_cast<float>(coinCount);
  cursor.SetPosition(start);
  cursor.LookAt(end, math::kUp);
  // Lifted only after aiming: raised first, the cursor would tilt down towards the end point.
  cursor.Translate(math::kUp * coinHeightOffset);
  // Half a step in centres the row: a level part 10 long with 5 positions has a step of 2 and
  // coins at 1, 3, 5, 7 and 9.
  cursor.Translate(cursor.Forward() * (step * 0.5f));
  const Vec3 lateral = Owner().Right();
  for (int i = 0; i < coinCount; ++i) {
    PlacePosition(cursor.Position(), cursor.Rotation(), lateral, lateral);
    cursor.Translate(cursor.Forward() * step);
    UpdateIntermittentState();
  }
}

void TrackCoinGeneratorController::GenerateHill(SceneObject& cursor, const Vec3& start, const Vec3& end) {
  const Collider& surface = *hillCollider;
  const float step = math::HorizontalDistance(start, end) / static_cast<float>(coinCount);
  cursor.SetPosition(start);
  // Aiming at the end point's x and z but the start's height keeps the walk level and the cursor's
  // down direction vertical for the rays.
  cursor.LookAt(Vec3{end.x, start.y, end.z}, math::kUp);
  cursor.Translate(math::kUp * kHillRayHeight);
  cursor.Translate(cursor.Forward() * (step * 0.5f));
  const Vec3 lateral = Owner().Right();
  for (int i = 0; i < coinCount; ++i) {
    const Vec3 from = cursor.Position();
    RaycastHit hit;
    // Only the centre ray is cast: the side coins of a row take the centre coin's height.
    if (surface.Raycast(from, -cursor.Up(), kInfiniteDistance, hit)) {
      // Where the ray misses, no coin is laid and the zig-zag waits, yet the on/off run below
      // still counts the position.
      PlacePosition(Vec3{from.x, hit.point.y + coinHeightOffset, from.z}, cursor.Rotation(), lateral, lateral);
    }
    cursor.Translate(cursor.Forward() * step);
    UpdateIntermittentState();
  }
}

void TrackCoinGeneratorController::GenerateCurve(SceneObject& cursor, SceneObject& pivot, const Vec3& start,
                                                 const Vec3& end) {
  const Vec3 centre = trackPart->archCenterPoint->Position();
  pivot.SetPosition(centre);
  pivot.LookAt(end, math::kUp);
  const Vec3 towardsEnd = pivot.Forward();
  // Aiming at the start comes last because the walk turns the pivot onwards from this direction.
  pivot.LookAt(start, math::kUp);
  const float arc = math::Angle(pivot.Forward(), towardsEnd);
  // The angle carries no direction, so isLeftTurn gives the sign. A quarter turn to the right with
  // 3 positions has a step of 30 degrees and coins at 15, 45 and 75; to the left the same angles
  // are negative.
  const float sigma = isLeftTurn ? -arc : arc;
  cursor.SetPosition(start + math::kUp * coinHeightOffset);
  // The cursor starts facing along the track at the part's start, so the coins of a curve face
  // the way the ball comes whatever routine used the cursor last.
  const Vec3 along = isLeftTurn ? -pivot.Right() : pivot.Right();
  cursor.SetRotation(math::LookRotation(along, math::kUp));
  // From here on, turning the pivot swings the cursor round the arch centre and keeps it facing
  // along the track, so the loop never moves the cursor itself.
  cursor.SetParent(&pivot, true);
  const float step = sigma / static_cast<float>(coinCount);
  pivot.RotateLocal(Vec3{0.0f, step * 0.5f, 0.0f});
  // The eased zig-zags shift along this fixed axis, while the other patterns use the radial one
  // that turns with the pivot.
  const Vec3 partRight = Owner().Right();
  for (int i = 0; i < coinCount; ++i) {
    // The radial axis points from the arch centre out through the cursor: negative offsets lie
    // on the inside of the curve.
    PlacePosition(cursor.Position(), cursor.Rotation(), pivot.Forward(), partRight);
    pivot.RotateLocal(Vec3{0.0f, step, 0.0f});
    UpdateIntermittentState();
  }
}

void TrackCoinGeneratorController::PlacePosition(const Vec3& base, const Quat& rotation, const Vec3& lateral,
                                                 const Vec3& easedLateral) {
  // Returning before the pattern advances pauses a zig-zag during an "off" run; it resumes where
  // it stopped.
  if (!okToInstantiate()) return;
  const float d = centerToSideDistance;
  const float frequency = static_cast<float>(std::max(1, zigZagFrequency));
  const float k = static_cast<float>(currentZigZagCount);
  // With d = 1 and a frequency of 5, linear runs 0, 0.4, 0.8, 1.2, 1.6. A rising leg thus sits at
  // -1, -0.6, -0.2, 0.2, 0.6, and the falling leg opens at 1, so the turning point is not laid
  // twice.
  const float linear = 2.0f * d / frequency * k;
  // The fraction of the leg covered, k / frequency; a distance of 0 would otherwise divide by
  // zero.
  const float t = d == 0.0f ? 0.0f : math::Clamp01(linear / (2.0f * d));
  // The same span from side to side as linear, with the spacing shaped by zigZagEase.
  const float eased = 2.0f * d * EvaluateEase(zigZagEase, t);
  const bool rising = currentZigZagDirection;
  const auto coin = [&](float offset, const Vec3& axis) {
    if (SceneObject* c = InstantiateCoin(base, rotation)) c->Translate(axis * offset);
  };
  switch (generationPattern) {
    case GenerationPattern::OffsetMinusOne: coin(-d, lateral); break;
    case GenerationPattern::OffsetPlusOne: coin(d, lateral); break;
    case GenerationPattern::ZigZag:
      coin(rising ? -d + linear : d - linear, lateral);
      // True turns round at the end of a leg; Zig and Zag pass false and jump back to the side
      // they began on.
      AdvanceZigZag(true);
      break;
    case GenerationPattern::Zig:
      coin(-d + linear, lateral);
      AdvanceZigZag(false);
      break;
    case GenerationPattern::Zag:
      coin(d - linear, lateral);
      AdvanceZigZag(false);
      break;
    case GenerationPattern::Filled:
      for (const float offset : {0.0f, -d, d}) coin(offset, lateral);
      break;
    case GenerationPattern::FilledDense:
      // With d = 2 the row has coins at 0, -2, 2, -1 and 1.
      for (const float offset : {0.0f, -d, d, -d * 0.5f, d * 0.5f}) coin(offset, lateral);
      break;
    case GenerationPattern::ZigZagEased:
      coin(rising ? -d + eased : d - eased, easedLateral);
      AdvanceZigZag(true);
      break;
    case GenerationPattern::ZigEased:
      coin(-d + eased, easedLateral);
      AdvanceZigZag(false);
      break;
    case GenerationPattern::ZagEased:
      coin(d - eased, easedLateral);
      AdvanceZigZag(false);
      break;
    case GenerationPattern::Default:
    default: coin(0.0f, lateral); break;
  }
}

// A frequency of 5 counts 0 to 4 and then starts a new leg. At 1 or below each coin ends its leg,
// so ZigZag alternates between -d and d.
void TrackCoinGeneratorController::AdvanceZigZag(bool flipsDirection) {
  if (currentZigZagCount < zigZagFrequency - 1) {
    ++currentZigZagCount;
    return;
  }
  currentZigZagCount = 0;
  if (flipsDirection) currentZigZagDirection = !currentZigZagDirection;
}

}  // namespace rs
