#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "track/GenerationPattern.h"
#include "track/TrackPartType.h"

#include <string>

namespace rs {

class Collider;
class GameManager;
class TrackPartController;

/// Fills its track part with coins when the level starts: `coinCount` positions along the part
/// (straight, over a hill, or round a curve), each carrying the coins of one lateral pattern,
/// optionally in on/off runs. Sits on the scene object of the part, beside its
/// TrackPartController, and does nothing after the one pass. The positions are walked with the
/// GameManager's two scratch transforms, which end every pass detached from any parent.
class TrackCoinGeneratorController : public Component {
  RS_COMPONENT(TrackCoinGeneratorController)

 public:
  static void Describe(Fields<TrackCoinGeneratorController>& f);

  /// With autoInitCoinGeneration, the coins are laid before the first frame.
  bool EnableCoinGeneration = false;
  bool autoInitCoinGeneration = false;
  /// Positions along the part.
  int coinCount = 0;
  /// The coin (root carries a CoinController).
  TemplateRef coinTemplate;
  TrackPartType trackPartType = TrackPartType::Straight;
  GenerationPattern generationPattern = GenerationPattern::Default;
  /// Coins per rise or fall of the zig-zags (a value below 1 acts as 1).
  int zigZagFrequency = 5;
  bool enableIntermittent = false;
  /// Positions of an "on" run and of an "off" run (a value below 1 acts as 1).
  int intOnCount = 3;
  int intOffCount = 3;
  /// World units from the centre line to a side line.
  float centerToSideDistance = 1.0f;
  EaseCurve zigZagEase = EaseCurve::InOutSine;

 private:
  bool currentZigZagDirection = true;
  int currentZigZagCount = 0;
  int intermittentCounter = 0;
  bool intermittentState = true;

 public:
  /// Hill parts: the surface the coins are dropped onto.
  Ref<Collider> hillCollider;
  /// Curve parts: the curve turns left (counter-clockwise seen from above).
  bool isLeftTurn = false;

 private:
  /// World units above the track line or surface.
  float coinHeightOffset = 0.5f;
  Ref<GameManager> gameManager;
  Ref<TrackPartController> trackPart;

 public:
  void OnCreate() override;
  void OnBeforeFirstFrame() override;

  /// Lays the coins now, whatever EnableCoinGeneration says. Every call adds a full set.
  void Init();
  /// False during an "off" run.
  bool okToInstantiate() const;
  /// Advances the on/off runs by one position.
  void UpdateIntermittentState();
  /// A coin under the track part at `point`, turned to `rotation` (world); nullptr without a
  /// coin template.
  SceneObject* InstantiateCoin(const Vec3& point, const Quat& rotation);

  /// What the level data must give this generator to lay coins; false with `error` naming the
  /// field. A fault found here is a fault of the level template.
  bool CheckConfiguration(std::string& error) const;

 private:
  void GenerateCoins();
  void GenerateStraight(SceneObject& cursor, const Vec3& start, const Vec3& end);
  void GenerateHill(SceneObject& cursor, const Vec3& start, const Vec3& end);
  void GenerateCurve(SceneObject& cursor, SceneObject& pivot, const Vec3& start, const Vec3& end);
  /// The coins of one position at `base`; `lateral` carries the side offsets of the plain
  /// patterns, `easedLateral` those of the eased zig-zags.
  void PlacePosition(const Vec3& base, const Quat& rotation, const Vec3& lateral, const Vec3& easedLateral);
  /// Moves the zig-zag on by one placed position.
  void AdvanceZigZag(bool flipsDirection);
};

}  // namespace rs
