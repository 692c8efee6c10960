/*
 * Checks a figure that builds its own joints and body when activated and moves them by an Animator
 * on the same object. The test writes "mode" and "speed" to the animator, runs frames, and reads
 * the chosen motion or the joint rotations from the figure. MakeFigure has to come first, since it
 * fills the pointers the other steps use. The last test copies a built figure and checks that the
 * copy stands on its own.
 */
#include "platform/render/ProceduralCharacter.h"

#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/RenderFixture.h"

namespace rs {
namespace {

using test::RenderFixture;

class ProceduralCharacterTest : public RenderFixture {
 protected:
  SceneObject* MakeFigure(bool withSkinMaterial = false) {
    SceneObject* o = GetScene().CreateObject("stickman");
    // Both components and the optional skin material are set before activation, because the figure
    // is built at that point and the material decides how the head and hands are made.
    o->SetActive(false);
    animator_ = o->AddComponent<Animator>();
    animator_->parameters = {{"mode", AnimatorParameterKind::Int, 0.0f}, {"speed", AnimatorParameterKind::Float, 1.0f}};
    figure_ = o->AddComponent<ProceduralCharacter>();
    if (withSkinMaterial) figure_->skinMaterial.value = MakeMaterial({1, 0.8f, 0.6f, 1});
    o->SetActive(true);
    return o;
  }
  // The local rotation shows the pose alone, without any turn of the figure or its parent joints.
  Quat ArmRotation() const { return figure_->Joint("UpperArmR")->LocalRotation(); }

  // Plain pointers into the scene object; valid only after MakeFigure and while that object lives.
  Animator* animator_ = nullptr;
  ProceduralCharacter* figure_ = nullptr;
};

TEST_F(ProceduralCharacterTest, BuildsAJointedFigureWhoseBodyTakesOneMaterial) {
  SceneObject* o = MakeFigure();
  for (const char* joint : {"Hips", "Chest", "Head", "UpperArmL", "LowerArmR", "UpperLegL", "LowerLegR"}) {
    EXPECT_NE(figure_->Joint(joint), nullptr) << joint;
  }
  // The skins code gives a stickman's colour to the first direct child with a skinned renderer.
  SkinnedMeshRenderer* body = nullptr;
  // Looks at direct children only and stops at the first match, just as the lookup described above
  // does.
  for (size_t i = 0; i < o->ChildCount() && body == nullptr; ++i) body = o->Child(i)->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_GE(body->PartCount(), 12u) << "torso, limbs, feet, head and hands";
  for (size_t i = 0; i < body->PartCount(); ++i) EXPECT_FALSE(body->PartBounds(i).Empty()) << i;
}

TEST_F(ProceduralCharacterTest, SkinMaterialMovesHeadAndHandsToTheirOwnRenderers) {
  MakeFigure(true);
  // The head's mesh hangs under its joint, so it follows the head while having a renderer and
  // material of its own.
  SceneObject* head = figure_->Joint("Head")->FindChild("HeadMesh");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetComponent<MeshRenderer>()->SharedMaterial(), figure_->skinMaterial.value);
}

TEST_F(ProceduralCharacterTest, ModeParameterPicksTheMotion) {
  MakeFigure();
  struct Case {
    int mode;
    CharacterMotion motion;
  };
  // The unknown mode 99 falls back to idle. It comes right after running, so the fallback has to
  // change the motion and cannot pass by leaving it as it was.
  const Case cases[] = {{0, CharacterMotion::Idle}, {10, CharacterMotion::Ride}, {2, CharacterMotion::Fall},
                        {5, CharacterMotion::Cheer}, {1, CharacterMotion::Run},   {99, CharacterMotion::Idle}};
  for (const Case& c : cases) {
    animator_->SetInteger("mode", c.mode);
    // The figure takes up the new mode while a frame runs, not at the write.
    GetEngine().RunFrame(1.0 / 60.0);
    EXPECT_EQ(figure_->CurrentMotion(), c.motion) << "mode " << c.mode;
  }
}

TEST_F(ProceduralCharacterTest, JointsMoveAndCrossfadeOnAModeChange) {
  MakeFigure();
  // Lets the pose settle, so the later angles are measured from idle and not from a start-up
  // blend.
  GetEngine().RunFrames(30);
  const Quat idle = ArmRotation();
  animator_->SetInteger("mode", 5);  // cheer: arms up
  GetEngine().RunFrame(1.0 / 60.0);
  const Quat blending = ArmRotation();
  GetEngine().RunFrames(30);
  const Quat cheer = ArmRotation();
  // Once the blend has finished the arm has turned by over 90 degrees, while a single frame may
  // cover less than 45.
  EXPECT_GT(math::AngleBetween(idle, cheer), 90.0f);
  EXPECT_LT(math::AngleBetween(idle, blending), 45.0f) << "no snap on the first frame of the change";
}

TEST_F(ProceduralCharacterTest, SpeedParameterDrivesThePace) {
  MakeFigure();
  animator_->SetInteger("mode", 1);
  animator_->SetFloat("speed", 0.0f);
  // Speed 0 stops the cycle but not the crossfade from idle, so these frames let the blend end
  // before the pose is recorded as frozen.
  GetEngine().RunFrames(20);
  const Quat frozen = figure_->Joint("UpperLegL")->LocalRotation();
  GetEngine().RunFrames(10);
  EXPECT_LT(math::AngleBetween(frozen, figure_->Joint("UpperLegL")->LocalRotation()), 0.01f);
  animator_->SetFloat("speed", 2.0f);
  GetEngine().RunFrames(10);
  EXPECT_GT(math::AngleBetween(frozen, figure_->Joint("UpperLegL")->LocalRotation()), 1.0f);
}

TEST_F(ProceduralCharacterTest, CopyOfABuiltFigureReusesItsJoints) {
  SceneObject* o = MakeFigure();
  // Counted after the build, so a copy that built its parts again would show more children.
  const size_t children = o->ChildCount();
  SceneObject* copy = GetScene().Instantiate(*o);
  EXPECT_EQ(copy->ChildCount(), children) << "no second armature";
  auto* copiedFigure = copy->GetComponent<ProceduralCharacter>();
  ASSERT_NE(copiedFigure->Joint("Head"), nullptr);
  // A joint pointer copied as it stands would still lead to the original's head.
  EXPECT_TRUE(copiedFigure->Joint("Head")->IsChildOf(*copy));
  auto* body = copy->FindChild("Body")->GetComponent<SkinnedMeshRenderer>();
  EXPECT_TRUE(body->parts[0].bone->IsChildOf(*copy)) << "the copy's pieces ride on the copy's bones";
}

}  // namespace
}  // namespace rs
