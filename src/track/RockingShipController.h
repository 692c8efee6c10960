#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

#include <vector>

namespace rs {

/// One mast of a rocking ship: it sways about its own up axis on a rhythm of its own.
struct mastMotion {
  static constexpr const char* kRecordName = "mastMotion";
  static void Describe(Fields<mastMotion>& f);

  Ref<SceneObject> mast;
  EaseCurve mastMotionEase = Ease::InOutQuad;
  /// Range (x = least, y = most) of the sway angle, degrees.
  Vec2 mastMotionDegreesMinMax{0.0f, 0.0f};
  /// Range of one stroke's duration, seconds.
  Vec2 mastMotionDurationMinMax{1.0f, 1.0f};
};

/// A ship that pitches and rolls for as long as it exists, each stroke to a fresh random angle on
/// the other side so the motion never repeats exactly, while its masts sway on their own.
class RockingShipController : public Component {
  RS_COMPONENT(RockingShipController)

 public:
  static void Describe(Fields<RockingShipController>& f);

  /// Pitched about its local X axis.
  Ref<SceneObject> forwardRock;
  /// Rolled about its local Z axis.
  Ref<SceneObject> sideRock;
  EaseCurve forwardRockEase = Ease::InOutQuad;
  EaseCurve sideRockEase = Ease::InOutQuad;
  Vec2 forwardRockDegreesMinMax{0.0f, 0.0f};
  Vec2 forwardRockDurationMinMax{1.0f, 1.0f};
  Vec2 sideRockDegreesMinMax{0.0f, 0.0f};
  Vec2 sideRockDurationMinMax{1.0f, 1.0f};
  std::vector<mastMotion> masts;

  void OnBeforeFirstFrame() override;

 private:
  void PitchCycle(bool forward);
  void RollCycle(bool right);
  void MastCycle(size_t index, bool right);
  /// One stroke of `pivot` to a random angle of `degrees` on the side `side` points to, over a
  /// random duration; an inactive handle when the pivot is missing.
  static TweenHandle Stroke(SceneObject* pivot, const Vec3& side, const Vec2& degrees, const Vec2& duration,
                            EaseCurve ease);
};

}  // namespace rs
