/*
 * Checks which material a MeshRenderer draws with and when it is listed for drawing. Renderers
 * start on a shared material; the first write through one gives it a private copy, which later
 * writes change. Assigning a new shared material discards that copy. Further tests follow the
 * material through object copies and the death of its owner, and the active list through switches
 * of object and component.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderAssets.h"
#include "support/RenderFixture.h"

namespace rs {
namespace {

using test::RenderFixture;

class MeshRendererTest : public RenderFixture {};

TEST_F(MeshRendererTest, FirstWriteMakesAnInstanceThatIsNotShared) {
  Material* shared = MakeMaterial({0.2f, 0.4f, 0.6f, 1});
  MeshRenderer* a = AddRenderer("box", {0, 0, 0}, shared);
  MeshRenderer* b = AddRenderer("box", {2, 0, 0}, shared);
  EXPECT_FALSE(a->HasMaterialInstance());
  // DrawMaterial only looks: it returns the shared material and makes no instance.
  EXPECT_EQ(&a->DrawMaterial(), shared);

  a->SetColor("_EmissionColor", ColorRGBA::White());

  EXPECT_TRUE(a->HasMaterialInstance());
  EXPECT_NE(&a->DrawMaterial(), shared);
  EXPECT_EQ(a->GetColor("_EmissionColor"), ColorRGBA::White());
  EXPECT_EQ(a->GetColor("_BaseColor"), (ColorRGBA{0.2f, 0.4f, 0.6f, 1})) << "the instance starts as a copy";
  EXPECT_EQ(b->GetColor("_EmissionColor"), ColorRGBA::Black()) << "the other renderer keeps the shared one";
  EXPECT_EQ(shared->emissionColor, ColorRGBA::Black());
  EXPECT_EQ(&a->GetMaterial(), &a->GetMaterial()) << "one instance per renderer, made once";
}

TEST_F(MeshRendererTest, InstantiatedCopyGetsItsOwnInstance) {
  MeshRenderer* original = AddRenderer("coin", {0, 0, 0}, MakeMaterial(ColorRGBA::White()));
  original->SetColor("_BaseColor", {1, 0, 0, 1});
  SceneObject* copy = GetScene().Instantiate(original->Owner());
  auto* r = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  // The copy must have an instance before anything is written to it. Otherwise it would be drawing
  // with the original's red one, and the write below would recolour both.
  ASSERT_TRUE(r->HasMaterialInstance());
  r->SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(original->GetColor("_BaseColor"), (ColorRGBA{1, 0, 0, 1}));
  EXPECT_NE(&r->GetMaterial(), &original->GetMaterial());
}

TEST_F(MeshRendererTest, SettingTheSharedMaterialDropsTheInstance) {
  MeshRenderer* r = AddRenderer("box", {0, 0, 0}, MakeMaterial(ColorRGBA::White()));
  r->SetColor("_BaseColor", {1, 0, 0, 1});
  Material* other = MakeMaterial({0, 0, 1, 1});
  // The red written earlier lived in the instance, so it goes with it and the new material's blue
  // shows through.
  r->SetSharedMaterial(other);
  EXPECT_FALSE(r->HasMaterialInstance());
  EXPECT_EQ(r->GetColor("_BaseColor"), (ColorRGBA{0, 0, 1, 1}));
}

TEST_F(MeshRendererTest, BorrowedInstanceThatDiesFallsBackToDefault) {
  MeshRenderer* owner = AddRenderer("box", {0, 0, 0}, MakeMaterial({1, 0, 0, 1}));
  MeshRenderer* borrower = AddRenderer("box", {2, 0, 0});
  // GetMaterial hands out the owner's private instance, so the borrower now depends on a material
  // that lives only as long as the other renderer.
  borrower->SetSharedMaterial(&owner->GetMaterial());
  EXPECT_EQ(borrower->GetColor("_BaseColor"), (ColorRGBA{1, 0, 0, 1}));
  GetScene().Destroy(&owner->Owner());
  // A frame is run so that the destruction has been carried out before the borrower is asked.
  GetEngine().RunFrame(1.0 / 60.0);
  EXPECT_EQ(borrower->SharedMaterial(), nullptr);
  EXPECT_EQ(&borrower->DrawMaterial(), &RenderAssets::DefaultMaterial());
}

TEST_F(MeshRendererTest, OnlyActiveRenderersAreListed) {
  MeshRenderer* r = AddRenderer("box", {0, 0, 0});
  // Fetches the list anew on every call, so each check sees its present state.
  const auto listed = [r] {
    const auto& all = MeshRenderer::ActiveRenderers();
    return std::find(all.begin(), all.end(), r) != all.end();
  };
  EXPECT_TRUE(listed());
  r->Owner().SetActive(false);
  EXPECT_FALSE(listed());
  // The object is switched back on first, so that the disabled component is the only reason for
  // the next absence.
  r->Owner().SetActive(true);
  r->SetEnabled(false);
  EXPECT_FALSE(listed());
  r->SetEnabled(true);
  EXPECT_TRUE(listed());
}

}  // namespace
}  // namespace rs
