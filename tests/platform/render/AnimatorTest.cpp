/*
 * Exercises the named parameters of an Animator: declared defaults, reads and writes by name, the
 * change counter, and declaration by a first write. Most tests take a fresh animator from
 * MakeAnimator, which declares an integer "mode" and a float "speed". The last one uses an object
 * built on the stack, so the parameters are also written where no scene is involved.
 */
#include "platform/render/Animator.h"

#include "support/RenderFixture.h"

namespace rs {
namespace {

using test::RenderFixture;

class AnimatorTest : public RenderFixture {
 protected:
  Animator* MakeAnimator() {
    SceneObject* o = GetScene().CreateObject("model");
    // Held inactive until the parameter list is assigned, so activation finds both declarations in
    // place.
    o->SetActive(false);
    auto* a = o->AddComponent<Animator>();
    a->parameters = {{"mode", AnimatorParameterKind::Int, 0.0f}, {"speed", AnimatorParameterKind::Float, 1.0f}};
    o->SetActive(true);
    return a;
  }
};

TEST_F(AnimatorTest, DeclaredParametersStartAtTheirDefaults) {
  Animator* a = MakeAnimator();
  EXPECT_EQ(a->GetInteger("mode"), 0);
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.0f);
  EXPECT_TRUE(a->HasParameter("speed"));
  EXPECT_FALSE(a->HasParameter("animation"));
  // Reading an undeclared name gives 0 and does not fail.
  EXPECT_EQ(a->GetInteger("animation"), 0);
}

TEST_F(AnimatorTest, WrittenValuesReadBackAndCountAsChanges) {
  Animator* a = MakeAnimator();
  // Only the difference from this baseline is checked. Mode 0 to 10 and speed 1 to 1.75 add two.
  const uint32_t start = a->ChangeCount();
  a->SetInteger("mode", 10);
  a->SetFloat("speed", 1.75f);
  a->SetInteger("mode", 10);  // same value: no change
  EXPECT_EQ(a->GetInteger("mode"), 10);
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.75f);
  EXPECT_EQ(a->ChangeCount(), start + 2);
}

TEST_F(AnimatorTest, UndeclaredParameterIsDeclaredByWriting) {
  Animator* a = MakeAnimator();
  a->SetInteger("animation", 8);
  EXPECT_TRUE(a->HasParameter("animation"));
  EXPECT_EQ(a->GetInteger("animation"), 8);
  a->SetBool("grounded", true);
  EXPECT_TRUE(a->GetBool("grounded"));
}

TEST_F(AnimatorTest, ParametersWorkOnAnObjectOutsideTheScene) {
  // A model template's animator keeps what is written to it before it is placed.
  SceneObject detached("template");
  auto* a = detached.AddComponent<Animator>();
  a->SetInteger("mode", 5);
  EXPECT_EQ(a->GetInteger("mode"), 5);
}

}  // namespace
}  // namespace rs
