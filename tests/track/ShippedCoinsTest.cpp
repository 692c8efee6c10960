/*
 * Boots the shipped main scene and checks the coins that its own level data produces, so a fault
 * in either the data or the generators shows here. Generators finds the coin generators of the
 * current level, CoinsOf reads the coins below one of them, and AllCoins joins these lists in a
 * stable order. Positions are checked by casting rays down to the track, and collecting is
 * followed from the ball's trigger to the saved wallet. A second fixture sets preferences before
 * booting to reach a bonus level, where a grid lays the coins.
 */
#include "support/GameFixture.h"
#include "support/TweenFixture.h"

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Template.h"
#include "platform/ui/TextLabel.h"
#include "player/PlayerBallController.h"
#include "track/CoinController.h"
#include "track/CoinGridGenerator.h"
#include "track/TrackCoinGeneratorController.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace rs::test {
namespace {

// The shipped game on its first level, with its coins laid.
class ShippedCoinsTest : public GameFixture {
 protected:
  ShippedCoinsTest() {
    Boot("scenes/main.json");
    Frames(1);  // the generators run before the level's first frame
  }

  std::vector<TrackCoinGeneratorController*> Generators() {
    std::vector<TrackCoinGeneratorController*> out;
    // Without a current level the list stays empty. Loops over it would then pass without checking
    // anything, which is why the tests also demand a minimum count.
    if (Game().currentLevel) Game().currentLevel->Owner().GetComponentsInChildren(out);
    return out;
  }
  static std::vector<SceneObject*> CoinsOf(const SceneObject& part) {
    std::vector<SceneObject*> coins;
    for (size_t i = 0; i < part.ChildCount(); ++i) {
      // Looks at direct children only and skips those without a CoinController, such as a surface
      // object under the same part.
      if (part.Child(i)->GetComponent<CoinController>() != nullptr) coins.push_back(part.Child(i));
    }
    return coins;
  }
  std::vector<SceneObject*> AllCoins() {
    std::vector<SceneObject*> coins;
    for (TrackCoinGeneratorController* g : Generators()) {
      // The order is by generator, then by child index. The reload test relies on it when it
      // compares coins by position in the list.
      for (SceneObject* c : CoinsOf(g->Owner())) coins.push_back(c);
    }
    return coins;
  }
};

TEST_F(ShippedCoinsTest, EveryShippedLevelGivesItsCoinGeneratorsWhatTheyNeed) {
  int checked = 0;
  for (const Template* level : EveryLevel()) {
    SCOPED_TRACE(level->Source());
    std::vector<TrackCoinGeneratorController*> generators;
    // Reads the components straight from the template's object tree, so no level has to be started
    // for the check.
    level->Root().GetComponentsInChildren(generators);
    std::vector<CoinGridGenerator*> grids;
    level->Root().GetComponentsInChildren(grids);
    std::string error;
    for (const TrackCoinGeneratorController* g : generators) {
      // A generator that is switched off may lack its data without harm to the level.
      if (!g->EnableCoinGeneration) continue;
      EXPECT_TRUE(g->CheckConfiguration(error)) << error;
      ++checked;
    }
    for (const CoinGridGenerator* g : grids) {
      EXPECT_TRUE(g->CheckConfiguration(error)) << error;
      ++checked;
    }
  }
  // Guards against a pass with nothing checked, for instance if the search found no generators.
  EXPECT_GT(checked, 20);
}

TEST_F(ShippedCoinsTest, HillAndCurveCoinsFloatTheirHeightAboveTheTrack) {
  int checked = 0;
  for (TrackCoinGeneratorController* generator : Generators()) {
    if (generator->trackPartType == TrackPartType::Straight) continue;
    SCOPED_TRACE(generator->Owner().Path());
    for (const SceneObject* coin : CoinsOf(generator->Owner())) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(coin->Position(), -math::kUp, 5.0f, hit));
      // The ray meets the level's own track (a run of parts shares one surface collider).
      EXPECT_TRUE(hit.collider->Owner().IsChildOf(Game().currentLevel->Owner()));
      EXPECT_NEAR(hit.distance, 0.5f, 2e-3f);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

TEST_F(ShippedCoinsTest, ReloadingTheLevelLaysTheSameCoinsAndLeavesTheScratchTransformsFree) {
  const std::vector<SceneObject*> first = AllCoins();
  ASSERT_GT(first.size(), 50u);
  // The poses are kept by value, so the comparison after the reload never reads objects of the
  // first run.
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  for (const SceneObject* c : first) {
    positions.push_back(c->Position());
    rotations.push_back(c->Rotation());
  }
  EXPECT_EQ(Game().utilTransform->Parent(), nullptr);
  EXPECT_EQ(Game().utilTransform2->Parent(), nullptr);

  Game().OnTryAgainButtonHit();
  Frames(2);
  const std::vector<SceneObject*> again = AllCoins();
  ASSERT_EQ(again.size(), positions.size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i]->Position(), positions[i]) << "coin " << i;
    // The same level lays the same coins to the last bit: nothing in the layout is random.
    const Quat r = again[i]->Rotation();
    // Compares the four components exactly. A quaternion with all signs flipped would be the same
    // rotation but would fail here, as the layout must repeat bit for bit.
    EXPECT_TRUE(r.x == rotations[i].x && r.y == rotations[i].y && r.z == rotations[i].z && r.w == rotations[i].w)
        << "coin " << i << " under " << again[i]->Parent()->Path();
  }
  EXPECT_EQ(Game().utilTransform->Parent(), nullptr);
  EXPECT_EQ(Game().utilTransform2->Parent(), nullptr);
}

TEST_F(ShippedCoinsTest, EveryCoinOfTheLevelIsDrawnInOneInstancedBatch) {
  const std::vector<SceneObject*> coins = AllCoins();
  ASSERT_FALSE(coins.empty());
  const MeshRenderer* model = coins[0]->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(model, nullptr);
  RenderQueue queue;
  // A view box reaching 10000 units to each side of the origin keeps culling from dropping coins,
  // so the batch count can be held against the full list.
  const Mat4 everything = glm::ortho(-1e4f, 1e4f, -1e4f, 1e4f, -1e4f, 1e4f);
  queue.Build(Frustum::FromMatrix(everything), Vec3{0.0f});
  int coinBatches = 0;
  for (const DrawBatch& batch : queue.Batches()) {
    // Coins are told from the rest of the level by their mesh, taken from the first coin's model.
    if (batch.mesh != model->GetMesh()) continue;
    ++coinBatches;
    EXPECT_EQ(batch.count, coins.size());
  }
  EXPECT_EQ(coinBatches, 1);
}

TEST_F(ShippedCoinsTest, ACoinTheBallTouchesCountsInTheLevelTallyAndReachesTheWalletOnAWin) {
  const std::vector<SceneObject*> coins = AllCoins();
  ASSERT_GE(coins.size(), 2u);
  auto* ball = GetScene().FindComponent<PlayerBallController>();
  ASSERT_NE(ball, nullptr);
  const int wallet = Game().EarnedCoins;
  // Calls the ball's trigger handler directly, so the ball need not roll to the coins and exactly
  // two are touched.
  for (SceneObject* coin : {coins[0], coins[1]}) ball->OnTriggerEntry(*coin->GetComponent<Collider>());
  EXPECT_EQ(Game().LevelCoinCount(), 2);
  // The label already shows wallet plus tally here, although SaveScore is called further down.
  EXPECT_EQ(Game().coinText->Text(), std::to_string(wallet + 2));
  Frames(150);  // rise, shrink and go
  EXPECT_FALSE(coins[0]->ActiveSelf());
  // The third coin was not touched and must stay. With just two coins the index wraps to 0, which
  // avoids reading past the end, and the second condition lets the check pass.
  EXPECT_TRUE(coins[2 % coins.size()]->ActiveSelf() || coins.size() == 2);
  Game().SaveScore();
  EXPECT_EQ(Game().EarnedCoins, wallet + 2);
}

// The shipped game on its first bonus level.
class ShippedBonusCoinsTest : public GameFixture {
 protected:
  ShippedBonusCoinsTest() {
    // Both preferences must be set before Boot, which picks the level to load.
    Prefs().SetInt(prefkeys::kPlayBonusLevel, 1);
    Prefs().SetInt(prefkeys::kBonusLevelIndex, 0);
    Boot("scenes/main.json");
    Frames(1);
  }
};

TEST_F(ShippedBonusCoinsTest, TheCoinGridCoversItsStraightHalfAUnitAboveIt) {
  ASSERT_TRUE(Game().currentLevel && Game().currentLevel->isBonusLevel);
  std::vector<CoinGridGenerator*> grids;
  Game().currentLevel->Owner().GetComponentsInChildren(grids);
  ASSERT_EQ(grids.size(), 1u);
  const SceneObject& surface = grids[0]->surface->Owner();
  size_t coins = 0;
  for (size_t i = 0; i < surface.ChildCount(); ++i) {
    // Grid coins hang below the surface they cover, not below the generator, so the surface's
    // children are searched.
    const SceneObject& coin = *surface.Child(i);
    if (coin.GetComponent<CoinController>() == nullptr) continue;
    ++coins;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(coin.Position(), -math::kUp, 5.0f, hit));
    EXPECT_EQ(&hit.collider->Owner(), &surface);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
  }
  EXPECT_EQ(coins, 18u);  // 3 columns of 6, 1.5 apart
}

}  // namespace
}  // namespace rs::test
