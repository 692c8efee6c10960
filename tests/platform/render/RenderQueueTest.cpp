/*
 * Places renderers in the fixture's scene, builds a RenderQueue from the camera's view and checks
 * which instances and batches come out. Each batch is an index range into one instance list, so
 * the tests check both sides against each other. BuildShadowCasters fills the same list as Build.
 * Positions are chosen around the camera placed in SetUp, so moving it changes what is culled.
 */
#include "platform/render/RenderQueue.h"

#include "platform/core/AllocationCounter.h"
#include "support/RenderFixture.h"

namespace rs {
namespace {

using test::RenderFixture;

class RenderQueueTest : public RenderFixture {
 protected:
  void SetUp() override {
    camera_->Owner().SetPosition({0, 5, -20});
    // Unrotated, the camera looks along +z: from z = -20 a box at z = 0 is ahead and one at z =
    // -60 is behind.
    camera_->Owner().SetRotation(Quat{1, 0, 0, 0});
  }
  Frustum View() const { return Frustum::FromMatrix(camera_->ProjectionMatrix(0.5f) * camera_->ViewMatrix()); }
  void Build() { queue_.Build(View(), camera_->Owner().Position()); }

  RenderQueue queue_;
};

TEST_F(RenderQueueTest, HundredsOfCoinsAreOneBatchEvenWithOwnColours) {
  Material* gold = MakeMaterial({1, 0.8f, 0.1f, 1});
  std::vector<MeshRenderer*> coins;
  for (int i = 0; i < 300; ++i) coins.push_back(AddRenderer("coin", {(i % 10) - 5.0f, 1, 10.0f + i / 10}, gold));
  // Pulsing pieces write their own emission: they must still batch with the rest.
  coins[3]->SetColor("_EmissionColor", ColorRGBA::White());
  coins[7]->SetColor("_BaseColor", {1, 0, 0, 1});
  Build();
  ASSERT_EQ(queue_.Batches().size(), 1u);
  EXPECT_EQ(queue_.Batches()[0].count, 300u);
  EXPECT_EQ(queue_.Instances().size(), 300u);
  int lit = 0;
  // Only coins[3] was given white emission; the red base colour of coins[7] must not raise this
  // count.
  for (const InstanceData& d : queue_.Instances()) lit += d.emission.x == 1.0f ? 1 : 0;
  EXPECT_EQ(lit, 1);
}

TEST_F(RenderQueueTest, DifferentMeshOrShaderOrBlendSplitsBatches) {
  Material* lit = MakeMaterial(ColorRGBA::White());
  Material* unlit = MakeMaterial(ColorRGBA::White(), ShaderKind::Unlit);
  Material* glass = MakeMaterial({1, 1, 1, 0.5f});
  glass->blend = BlendMode::Transparent;
  AddRenderer("box", {0, 0, 0}, lit);
  AddRenderer("box", {1, 0, 0}, lit);
  AddRenderer("sphere", {2, 0, 0}, lit);
  AddRenderer("box", {3, 0, 0}, unlit);
  AddRenderer("box", {-3, 0, 5}, glass);
  AddRenderer("box", {-2, 0, 40}, glass);
  Build();
  // Lit boxes, lit sphere, unlit box and glass boxes: 2 + 1 + 1 + 2 = 6 instances in four batches.
  // The glass boxes share one although they stand at different depths.
  ASSERT_EQ(queue_.Batches().size(), 4u);
  EXPECT_EQ(queue_.Batches().back().material->blend, BlendMode::Transparent) << "transparent last";
  size_t total = 0;
  for (const DrawBatch& b : queue_.Batches()) {
    for (uint32_t i = 0; i < b.count; ++i) EXPECT_LT(b.first + i, queue_.Instances().size());
    total += b.count;
  }
  EXPECT_EQ(total, 6u);
}

TEST_F(RenderQueueTest, OffScreenAndInactiveRenderersAreSkipped) {
  AddRenderer("box", {0, 0, 0});
  AddRenderer("box", {0, 0, -60});  // behind the camera
  AddRenderer("box", {500, 0, 10});
  MeshRenderer* hidden = AddRenderer("box", {0, 0, 5});
  hidden->Owner().SetActive(false);
  Build();
  EXPECT_EQ(queue_.Instances().size(), 1u);
  // The inactive box is neither drawn nor counted as culled.
  EXPECT_EQ(queue_.CulledCount(), 2u);
}

TEST_F(RenderQueueTest, ShadowCastersSkipTransparentAndNonCasters) {
  Material* glass = MakeMaterial({1, 1, 1, 0.5f});
  glass->blend = BlendMode::Transparent;
  AddRenderer("box", {0, 0, 0});
  AddRenderer("box", {1, 0, 0}, glass);
  AddRenderer("box", {2, 0, 0})->castShadows = false;
  queue_.BuildShadowCasters(View());
  EXPECT_EQ(queue_.Instances().size(), 1u);
}

TEST_F(RenderQueueTest, SteadySceneBuildsWithoutAllocating) {
  for (int i = 0; i < 100; ++i) AddRenderer(i % 2 ? "coin" : "box", {0, 0, static_cast<float>(i)});
  // Two builds come before the count is taken, so storage grown by the first passes is not charged
  // to the ten measured ones.
  Build();
  Build();
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 10; ++i) Build();
  EXPECT_EQ(AllocationCounter::Count(), before);
}

}  // namespace
}  // namespace rs
