#pragma once
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>
#include <vector>

namespace rs {

class Animator;  // Ref<Animator> needs only the declaration
class SceneObject;

/// What the figure does; chosen from the animator's mode parameter through `motions`.
enum class CharacterMotion { Idle, Ride, Run, Fall, Cheer, Jump, Dance, Sit, Wave };
template <>
struct EnumNames<CharacterMotion> {
  static constexpr const char* kName = "character motion";
  static constexpr std::pair<const char*, CharacterMotion> values[] = {
      {"idle", CharacterMotion::Idle},   {"ride", CharacterMotion::Ride},   {"run", CharacterMotion::Run},
      {"fall", CharacterMotion::Fall},   {"cheer", CharacterMotion::Cheer}, {"jump", CharacterMotion::Jump},
      {"dance", CharacterMotion::Dance}, {"sit", CharacterMotion::Sit},     {"wave", CharacterMotion::Wave}};
};

/// Headwear of a figure.
enum class CharacterHat { None, Cap, Crown, Halo };
template <>
struct EnumNames<CharacterHat> {
  static constexpr const char* kName = "character hat";
  static constexpr std::pair<const char*, CharacterHat> values[] = {
      {"none", CharacterHat::None}, {"cap", CharacterHat::Cap}, {"crown", CharacterHat::Crown}, {"halo", CharacterHat::Halo}};
};

/// One entry of the mode table: animator mode value to motion.
struct CharacterModeMotion {
  static constexpr const char* kRecordName = "mode motion";
  static void Describe(Fields<CharacterModeMotion>& f);
  int mode = 0;
  CharacterMotion motion = CharacterMotion::Idle;
};

/// A jointed cartoon figure built from primitives and moved by code, driven by the Animator on
/// the same object. On creation it builds (or, in a copy, finds) its children: "Armature" with
/// the joints, "Body", whose SkinnedMeshRenderer draws torso, limbs and (without a skin material)
/// head and hands in one material, eyes and an optional hat. Its fields are the skin's model
/// description. Late in every frame it poses the joints for the current motion, crossfading
/// over `blendTime` seconds when the mode changes; the animator's speed parameter speeds it up.
class ProceduralCharacter : public Component {
  RS_COMPONENT(ProceduralCharacter)

 public:
  static void Describe(Fields<ProceduralCharacter>& f);

  /// Body (torso and limbs) material; the skin's colour.
  AssetRef<Material> bodyMaterial;
  /// Head and hands; none to draw them in the body material (a one-colour stickman).
  AssetRef<Material> skinMaterial;
  AssetRef<Material> eyeMaterial;
  /// Hat material.
  AssetRef<Material> accentMaterial;
  CharacterHat hat = CharacterHat::None;
  /// Standing height in world units (feet at the object's origin).
  float height = 1.0f;
  /// Head radius relative to the default.
  float headScale = 1.0f;
  /// Limb and torso thickness relative to the default.
  float bulk = 1.0f;
  /// Animator parameters read: the motion's mode and its speed multiplier.
  std::string modeParameter = "mode";
  std::string speedParameter = "speed";
  /// Mode values to motions; a mode not listed plays the idle motion.
  std::vector<CharacterModeMotion> motions{{0, CharacterMotion::Idle},  {1, CharacterMotion::Run},
                                           {2, CharacterMotion::Fall},  {3, CharacterMotion::Jump},
                                           {4, CharacterMotion::Dance}, {5, CharacterMotion::Cheer},
                                           {6, CharacterMotion::Sit},   {7, CharacterMotion::Wave},
                                           {8, CharacterMotion::Fall},  {10, CharacterMotion::Ride}};
  float blendTime = 0.2f;

  /// The motion playing now.
  CharacterMotion CurrentMotion() const { return motion_; }
  /// The motion a mode value selects.
  CharacterMotion MotionForMode(int mode) const;
  /// A joint by name ("Hips", "Chest", "Head", "UpperArmL" ...); nullptr before creation.
  SceneObject* Joint(std::string_view name) const;
  /// Poses the joints for `dt` more seconds (the engine calls this late in every frame).
  void Animate(float dt);

  void OnCreate() override;
  void OnLateUpdate() override;

  static constexpr int kJointCount = 11;

 private:
  struct Pose {
    std::array<Quat, kJointCount> rotations;
    Vec3 hips{0.0f};
  };
  void Build();
  bool BindJoints();
  Pose MotionPose(CharacterMotion motion, float phase, float stateTime) const;
  void Apply(const Pose& pose);

  std::array<Ref<SceneObject>, kJointCount> joints_{};
  std::array<Vec3, kJointCount> rest_{};
  Ref<Animator> animator_;
  CharacterMotion motion_ = CharacterMotion::Idle;
  Pose from_{};
  Pose current_{};
  float blend_ = 1.0f;
  float phase_ = 0.0f;
  float stateTime_ = 0.0f;
  bool hasMode_ = false;
  int mode_ = 0;
};

}  // namespace rs
