/*
 * Builds a jointed figure out of library meshes and moves it with sine formulas instead of stored
 * clips. Creation first tries to bind to an armature that is already there and builds one only if
 * that fails; both ways fill the joint references and rest positions that posing depends on. Every
 * late update reads mode and speed from the animator, advances a phase, computes a target pose,
 * blends it with the pose held when the motion last changed, and writes the result to the joints.
 * Poses are expressed for a figure one unit tall and scaled by the height when applied.
 */
#include "platform/render/ProceduralCharacter.h"

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

#include <cmath>
#include <string>

namespace rs {

namespace {

// These values index kJoints, joints_, rest_ and Pose::rotations alike, so their order must match
// the table below, and a new joint also needs a larger kJointCount.
enum Joint { kHips, kChest, kHead, kUpperArmL, kLowerArmL, kUpperArmR, kLowerArmR, kUpperLegL, kLowerLegL, kUpperLegR, kLowerLegR };

// The names become object names, and both BindJoints and Joint look joints up by them, so renaming
// one breaks those lookups.
struct JointDef {
  const char* name;
  int parent;  // -1: the armature
  Vec3 rest;   // in the parent's space, for a figure 1 unit tall
};

// A parent must come before its children: Build takes the parent object from joints_ while walking
// the table once. Offsets add up along the chain, so the head joint sits at 0.47 + 0.08 + 0.3 =
// 0.85 of the height.
constexpr JointDef kJoints[ProceduralCharacter::kJointCount] = {
    {"Hips", -1, {0, 0.47f, 0}},          {"Chest", kHips, {0, 0.08f, 0}},
    {"Head", kChest, {0, 0.3f, 0}},       {"UpperArmL", kChest, {-0.16f, 0.25f, 0}},
    {"LowerArmL", kUpperArmL, {0, -0.17f, 0}}, {"UpperArmR", kChest, {0.16f, 0.25f, 0}},
    {"LowerArmR", kUpperArmR, {0, -0.17f, 0}}, {"UpperLegL", kHips, {-0.075f, 0, 0}},
    {"LowerLegL", kUpperLegL, {0, -0.22f, 0}}, {"UpperLegR", kHips, {0.075f, 0, 0}},
    {"LowerLegR", kUpperLegR, {0, -0.22f, 0}}};

// A failed lookup is logged and returns null, so one bad spec does not stop the rest of the build.
// The library keeps ownership of the mesh.
const Mesh* LibraryMesh(const std::string& spec) {
  std::string error;
  const Mesh* mesh = RenderAssets::FindMesh(spec, error);
  if (mesh == nullptr) log::error("character mesh: {}", error);
  return mesh;
}

// The text is also the library's cache key, so limbs with equal numbers share one mesh, while each
// different bulk adds its own capsules.
std::string Capsule(float radius, float length) {
  return "capsule:radius=" + std::to_string(radius) + ",height=" + std::to_string(length) + ",segments=16";
}

Quat E(float x, float y, float z) { return math::Euler(x, y, z); }

}  // namespace

void CharacterModeMotion::Describe(Fields<CharacterModeMotion>& f) {
  f.Add("mode", &CharacterModeMotion::mode).Add("motion", &CharacterModeMotion::motion);
}

void ProceduralCharacter::Describe(Fields<ProceduralCharacter>& f) {
  f.Add("bodyMaterial", &ProceduralCharacter::bodyMaterial)
      .Add("skinMaterial", &ProceduralCharacter::skinMaterial)
      .Add("eyeMaterial", &ProceduralCharacter::eyeMaterial)
      .Add("accentMaterial", &ProceduralCharacter::accentMaterial)
      .Add("hat", &ProceduralCharacter::hat)
      .Add("height", &ProceduralCharacter::height)
      .Add("headScale", &ProceduralCharacter::headScale)
      .Add("bulk", &ProceduralCharacter::bulk)
      .Add("modeParameter", &ProceduralCharacter::modeParameter)
      .Add("speedParameter", &ProceduralCharacter::speedParameter)
      .Add("motions", &ProceduralCharacter::motions)
      .Add("blendTime", &ProceduralCharacter::blendTime);
}

// The first matching entry wins when a mode is listed twice.
CharacterMotion ProceduralCharacter::MotionForMode(int mode) const {
  for (const CharacterModeMotion& m : motions) {
    if (m.mode == mode) return m.motion;
  }
  return CharacterMotion::Idle;
}

SceneObject* ProceduralCharacter::Joint(std::string_view name) const {
  for (int i = 0; i < kJointCount; ++i) {
    if (name == kJoints[i].name) return joints_[i].Get();
  }
  return nullptr;
}

// With blend_ starting at 1, the identity pose set here has no weight in the first Animate, so the
// figure appears directly in its first motion. Without an animator it runs as mode 0 at speed 1.
void ProceduralCharacter::OnCreate() {
  // A copy of a built figure already has its children; only bind to them.
  if (!BindJoints()) Build();
  animator_ = Owner().GetComponent<Animator>();
  for (Quat& q : from_.rotations) q = Quat{1, 0, 0, 0};
  current_ = from_;
}

bool ProceduralCharacter::BindJoints() {
  SceneObject* armature = Owner().FindChild("Armature");
  if (armature == nullptr) return false;
  for (int i = 0; i < kJointCount; ++i) {
    std::string path;
    // Walks up the parents and prepends each name; kLowerArmL gives
    // "Hips/Chest/UpperArmL/LowerArmL", relative to the armature.
    for (int j = i; j >= 0; j = kJoints[j].parent) path = std::string(kJoints[j].name) + (path.empty() ? "" : "/" + path);
    SceneObject* joint = armature->FindChild(path);
    if (joint == nullptr) return false;
    joints_[i] = joint;
    rest_[i] = joint->LocalPosition();
  }
  return true;
}

// Without a scene nothing is created, the joint references stay empty, and Animate returns early.
void ProceduralCharacter::Build() {
  Scene* scene = GetScene();
  if (scene == nullptr) return;
  const float h = height;
  const float k = bulk;
  SceneObject* armature = scene->CreateObject("Armature", &Owner());
  for (int i = 0; i < kJointCount; ++i) {
    SceneObject* parent = kJoints[i].parent < 0 ? armature : joints_[kJoints[i].parent].Get();
    SceneObject* joint = scene->CreateObject(kJoints[i].name, parent);
    joint->SetLocalPosition(kJoints[i].rest * h);
    joints_[i] = joint;
    rest_[i] = joint->LocalPosition();
  }
  SceneObject* bodyObject = scene->CreateObject("Body", &Owner());
  auto* body = bodyObject->AddComponent<SkinnedMeshRenderer>();
  body->material = bodyMaterial;
  // Adds a mesh to the single body renderer, attached to a joint. Specs are sized for a figure one
  // unit tall, so height enters here: the 0.3 wide chest at bulk 1.5 and height 2 becomes 0.3 *
  // 1.5 * 2 = 0.9 wide.
  const auto part = [&](int joint, const std::string& spec, const Vec3& offset, const Vec3& scale = Vec3{1.0f}) {
    SkinnedPart p;
    p.bone = joints_[joint].Get();
    p.mesh.value = LibraryMesh(spec);
    p.offset = offset * h;
    p.scale = scale * h;
    body->parts.push_back(p);
  };
  // Boxes take bulk as an x and z scale, and the capsules below take it in their radius, so a
  // bulkier figure gets thicker but not taller.
  part(kChest, "roundedBox:x=0.3,y=0.36,z=0.2,radius=0.09", {0, 0.13f, 0}, {k, 1, k});
  part(kHips, "roundedBox:x=0.28,y=0.14,z=0.19,radius=0.06", {0, 0.02f, 0}, {k, 1, k});
  for (int arm : {kUpperArmL, kUpperArmR}) part(arm, Capsule(0.045f * k, 0.2f), {0, -0.08f, 0});
  for (int arm : {kLowerArmL, kLowerArmR}) part(arm, Capsule(0.04f * k, 0.18f), {0, -0.07f, 0});
  for (int leg : {kUpperLegL, kUpperLegR}) part(leg, Capsule(0.055f * k, 0.26f), {0, -0.1f, 0});
  for (int leg : {kLowerLegL, kLowerLegR}) {
    part(leg, Capsule(0.05f * k, 0.24f), {0, -0.1f, 0});
    // The foot hangs from the lower leg, its offset ending at 0.47 - 0.22 - 0.22 = 0.03 of the
    // height above the origin and slightly forward, the side the eyes are on.
    part(leg, "roundedBox:x=0.11,y=0.07,z=0.17,radius=0.03", {0, -0.22f, 0.03f});
  }
  // Head and hands: in the skin material on their own renderers, else part of the body.
  const float headRadius = 0.16f * headScale;
  const std::string headSpec = "sphere:radius=" + std::to_string(headRadius) + ",segments=24";
  const Vec3 headOffset{0, headRadius + 0.02f, 0};
  // Creates a separate object under the joint, for pieces that need their own material. It follows
  // the joint through parenting, and its scale carries the height because the spec does not.
  const auto limb = [&](int joint, const char* name, const std::string& spec, const Vec3& offset,
                        const AssetRef<Material>& materialRef) {
    SceneObject* o = scene->CreateObject(name, joints_[joint].Get());
    o->SetLocalPosition(offset * h);
    o->SetLocalScale(Vec3{h});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh.value = LibraryMesh(spec);
    r->material = materialRef;
    return o;
  };
  if (skinMaterial) {
    limb(kHead, "HeadMesh", headSpec, headOffset, skinMaterial);
    for (int arm : {kLowerArmL, kLowerArmR}) limb(arm, "Hand", "sphere:radius=0.055,segments=12", {0, -0.17f, 0}, skinMaterial);
  } else {
    part(kHead, headSpec, headOffset);
    for (int arm : {kLowerArmL, kLowerArmR}) part(arm, "sphere:radius=0.055,segments=12", {0, -0.17f, 0});
  }
  for (float side : {-1.0f, 1.0f}) {
    // At headScale 1 the eye centre is about 0.156 from the head's centre, just inside the 0.16
    // radius, so the eye is partly sunk and bulges out.
    SceneObject* eye = limb(kHead, side < 0 ? "EyeL" : "EyeR", "sphere:radius=0.032,segments=12",
                            headOffset + Vec3{side * 0.06f * headScale, 0.03f * headScale, headRadius * 0.88f}, eyeMaterial);
    // Replaces the uniform scale set by limb, so the height factor has to be repeated; the eye
    // ends up taller and flatter than a sphere.
    eye->SetLocalScale(Vec3{h, h * 1.3f, h * 0.6f});
  }
  const Vec3 top = headOffset + Vec3{0, headRadius, 0};
  // Hat radii follow the head radius, while the cap's height, the brim box and the ring thickness
  // depend on the figure's height alone.
  switch (hat) {
    case CharacterHat::Cap:
      limb(kHead, "Hat", "cylinder:radius=" + std::to_string(headRadius * 0.95f) + ",height=0.09", top - Vec3{0, 0.03f, 0}, accentMaterial);
      limb(kHead, "Brim", "roundedBox:x=0.2,y=0.025,z=0.16,radius=0.01", top + Vec3{0, -0.06f, headRadius * 0.8f}, accentMaterial);
      break;
    case CharacterHat::Crown:
      limb(kHead, "Hat", "torus:radius=" + std::to_string(headRadius * 0.7f) + ",tube=0.03", top - Vec3{0, 0.02f, 0}, accentMaterial);
      break;
    case CharacterHat::Halo:
      limb(kHead, "Hat", "torus:radius=" + std::to_string(headRadius * 0.8f) + ",tube=0.018", top + Vec3{0, 0.08f, 0}, accentMaterial);
      break;
    case CharacterHat::None:
      break;
  }
}

// Uses the animator's choice of clock, so the figure keeps moving with an unscaled animator while
// scaled time stands still.
void ProceduralCharacter::OnLateUpdate() {
  const Animator* a = animator_.Get();
  const bool unscaled = a != nullptr && a->useUnscaledTime;
  Animate(unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ProceduralCharacter::Animate(float dt) {
  if (!joints_[kHips]) return;
  const Animator* a = animator_.Get();
  const int mode = a != nullptr ? a->GetInteger(modeParameter) : 0;
  // Compares motions as well as modes: with the default table, going from mode 2 to 8 stays in
  // Fall and restarts neither the blend nor stateTime_.
  if (!hasMode_ || mode != mode_) {
    const CharacterMotion next = MotionForMode(mode);
    if (hasMode_ && next != motion_) {
      // Starts from the pose last shown, even one in mid-blend, so an interrupted crossfade does
      // not jump.
      from_ = current_;
      blend_ = 0.0f;
      stateTime_ = 0.0f;
    }
    motion_ = next;
    mode_ = mode;
    hasMode_ = true;
  }
  float speed = a != nullptr ? a->playbackSpeed : 1.0f;
  if (a != nullptr && a->HasParameter(speedParameter)) speed *= a->GetFloat(speedParameter);
  // Speed 1 gives one full turn per second, and a negative speed holds the phase still. Wrapping
  // after 1000 turns keeps the float precise, and it stays seamless because MotionPose's factors
  // all give whole turns there: 0.35 * 1000 = 350. A new factor should keep that property.
  phase_ = std::fmod(phase_ + dt * std::max(0.0f, speed) * 2.0f * math::kPi, 2000.0f * math::kPi);
  // Counts plain seconds since the motion changed, unaffected by the speed multiplier.
  stateTime_ += dt;
  // A blendTime of zero or less switches at once and avoids the division.
  blend_ = blendTime > 0.0f ? std::min(1.0f, blend_ + dt / blendTime) : 1.0f;
  const Pose target = MotionPose(motion_, phase_, stateTime_);
  // Smoothstep eases the blend in and out: 0.25 becomes 0.156, and 0.5 stays 0.5.
  const float w = blend_ * blend_ * (3.0f - 2.0f * blend_);
  for (int i = 0; i < kJointCount; ++i) current_.rotations[i] = math::Slerp(from_.rotations[i], target.rotations[i], w);
  current_.hips = math::Lerp(from_.hips, target.hips, w);
  Apply(current_);
}

// Missing joints are skipped. Only the hips move from their rest position, by a share of the
// height: -0.2 at height 2 lowers them by 0.4.
void ProceduralCharacter::Apply(const Pose& pose) {
  for (int i = 0; i < kJointCount; ++i) {
    SceneObject* joint = joints_[i].Get();
    if (joint == nullptr) continue;
    joint->SetLocalRotation(pose.rotations[i]);
    joint->SetLocalPosition(i == kHips ? rest_[i] + pose.hips * height : rest_[i]);
  }
}

// Depends only on its arguments and the constant tables. Every joint starts unrotated, so a case
// sets just what differs from rest and the blend still gets a complete pose.
ProceduralCharacter::Pose ProceduralCharacter::MotionPose(CharacterMotion motion, float p, float t) const {
  Pose pose;
  for (Quat& q : pose.rotations) q = Quat{1, 0, 0, 0};
  auto& r = pose.rotations;
  const float s = std::sin(p);
  const float c = std::cos(p);
  // Limbs hang along -Y: a negative X turn swings them forward; +Z swings towards +X.
  switch (motion) {
    // The head turns against the chest to stay level; at speed 1 a breath takes about 2.9 seconds
    // and a look from side to side about 5.9.
    case CharacterMotion::Idle: {
      const float breathe = std::sin(p * 0.35f);
      r[kChest] = E(2.0f * breathe, 0, 0);
      r[kHead] = E(-2.0f * breathe, 12.0f * std::sin(p * 0.17f), 0);
      r[kUpperArmL] = E(0, 0, -8.0f - 2.0f * breathe);
      r[kUpperArmR] = E(0, 0, 8.0f + 2.0f * breathe);
      r[kLowerArmL] = r[kLowerArmR] = E(-12.0f, 0, 0);
      pose.hips = {0, 0.005f * breathe, 0};
      break;
    }
    case CharacterMotion::Ride: {
      // Surfer stance on top of the stack: knees bent, arms out for balance, swaying.
      const float sway = std::sin(p * 0.5f);
      r[kHips] = E(0, 0, 4.0f * sway);
      r[kChest] = E(12.0f, 0, -6.0f * sway);
      r[kHead] = E(-10.0f, 0, 3.0f * sway);
      // Both arms add the same sign of sway, so one rises as the other sinks.
      r[kUpperArmL] = E(-10.0f, 0, -70.0f + 10.0f * sway);
      r[kUpperArmR] = E(-10.0f, 0, 70.0f + 10.0f * sway);
      r[kLowerArmL] = E(0, 0, -15.0f);
      r[kLowerArmR] = E(0, 0, 15.0f);
      r[kUpperLegL] = E(-35.0f, 0, -10.0f);
      r[kUpperLegR] = E(-35.0f, 0, 10.0f);
      r[kLowerLegL] = r[kLowerLegR] = E(55.0f, 0, 0);
      pose.hips = {0, -0.06f + 0.01f * sway, 0};
      break;
    }
    case CharacterMotion::Run: {
      r[kChest] = E(10.0f, 8.0f * s, 0);
      r[kHead] = E(-6.0f, -6.0f * s, 0);
      // Each leg opposes the other leg and the arm on its own side. Knee bend runs from 5 to 85
      // degrees, so a knee never folds forwards.
      r[kUpperLegL] = E(-40.0f * s, 0, 0);
      r[kUpperLegR] = E(40.0f * s, 0, 0);
      r[kLowerLegL] = E(45.0f + 40.0f * c, 0, 0);
      r[kLowerLegR] = E(45.0f - 40.0f * c, 0, 0);
      r[kUpperArmL] = E(45.0f * s, 0, -10.0f);
      r[kUpperArmR] = E(-45.0f * s, 0, 10.0f);
      r[kLowerArmL] = r[kLowerArmR] = E(-70.0f, 0, 0);
      // The absolute value gives two bounces per turn, highest as the legs pass each other.
      pose.hips = {0, 0.03f * std::abs(c), 0};
      break;
    }
    case CharacterMotion::Fall: {
      // Tipping backwards with flailing arms and kicking legs.
      const float fast = std::sin(p * 3.0f);
      // Tilts by 120 degrees per second up to 70, reached after about 0.58 seconds; this relies on
      // stateTime_ restarting with the motion.
      r[kHips] = E(-math::Clamp(t * 120.0f, 0.0f, 70.0f), 0, 0);
      r[kChest] = E(-10.0f, 0, 0);
      r[kUpperArmL] = E(-30.0f * fast, 0, -150.0f + 20.0f * fast);
      r[kUpperArmR] = E(30.0f * fast, 0, 150.0f - 20.0f * fast);
      r[kUpperLegL] = E(-30.0f - 25.0f * fast, 0, 0);
      r[kUpperLegR] = E(-30.0f + 25.0f * fast, 0, 0);
      r[kLowerLegL] = r[kLowerLegR] = E(30.0f, 0, 0);
      break;
    }
    case CharacterMotion::Cheer:
    case CharacterMotion::Jump: {
      // Hop returns to zero between jumps, where the legs are straight and the hips are back at
      // rest height.
      const float hop = std::abs(std::sin(p * 0.6f));
      const float wave = motion == CharacterMotion::Cheer ? 15.0f * std::sin(p * 2.0f) : 0.0f;
      r[kUpperArmL] = E(0, 0, -155.0f + wave);
      r[kUpperArmR] = E(0, 0, 155.0f + wave);
      r[kLowerArmL] = E(0, 0, -10.0f);
      r[kLowerArmR] = E(0, 0, 10.0f);
      r[kChest] = E(-8.0f, 0, 0);
      r[kHead] = E(-15.0f, 0, 0);
      r[kUpperLegL] = r[kUpperLegR] = E(-30.0f * hop, 0, 0);
      r[kLowerLegL] = r[kLowerLegR] = E(60.0f * hop, 0, 0);
      pose.hips = {0, 0.22f * hop, 0};
      break;
    }
    case CharacterMotion::Dance: {
      r[kHips] = E(0, 20.0f * s, 8.0f * s);
      r[kChest] = E(0, -25.0f * s, -10.0f * s);
      r[kHead] = E(0, 0, 12.0f * c);
      r[kUpperArmL] = E(-60.0f - 40.0f * c, 0, -40.0f);
      r[kUpperArmR] = E(-60.0f + 40.0f * c, 0, 40.0f);
      r[kLowerArmL] = r[kLowerArmR] = E(-80.0f, 0, 0);
      // Lifts one leg at a time, the one opposite to the side the hips shift towards.
      r[kUpperLegL] = E(-15.0f * std::max(0.0f, s), 0, 0);
      r[kUpperLegR] = E(-15.0f * std::max(0.0f, -s), 0, 0);
      pose.hips = {0.03f * s, 0.02f * std::abs(s), 0};
      break;
    }
    case CharacterMotion::Sit: {
      r[kUpperLegL] = E(-90.0f, 0, -6.0f);
      r[kUpperLegR] = E(-90.0f, 0, 6.0f);
      // Cancels the thigh's 90 degrees, so the lower legs hang straight down.
      r[kLowerLegL] = r[kLowerLegR] = E(90.0f, 0, 0);
      r[kUpperArmL] = E(-35.0f, 0, -8.0f);
      r[kUpperArmR] = E(-35.0f, 0, 8.0f);
      r[kLowerArmL] = r[kLowerArmR] = E(-20.0f, 0, 0);
      r[kChest] = E(4.0f * std::sin(p * 0.35f), 0, 0);
      pose.hips = {0, -0.2f, -0.02f};
      break;
    }
    case CharacterMotion::Wave: {
      r[kUpperArmL] = E(0, 0, -8.0f);
      r[kUpperArmR] = E(0, 0, 150.0f);
      // Only the right forearm swings; joints not named here stay at rest.
      r[kLowerArmR] = E(0, 0, 25.0f * s);
      r[kHead] = E(0, 0, -5.0f);
      break;
    }
  }
  return pose;
}

}  // namespace rs
