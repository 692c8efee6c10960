#include "track/CoinFixture.h"

#include "platform/physics/BoxCollider.h"
#include "track/CoinGridGenerator.h"

namespace rs::test {
namespace {

class CoinGridGeneratorTest : public CoinFixture {
 protected:
  // A flat surface with its top at height `top` far from the test level's track, and a grid
  // generator at `from` (relative to the surface's centre) with its corner at `to`.
  CoinGridGenerator& MakeGrid(const Vec3& from, const Vec3& to, float top = 0.0f) {
    Scene& scene = GetScene();
    SceneObject* ground = scene.CreateObject("ground");
    ground->SetPosition(kOrigin + Vec3{0.0f, top - 0.5f, 0.0f});
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize(Vec3{20.0f, 1.0f, 20.0f});
    SceneObject* host = scene.CreateObject("grid");
    host->SetPosition(kOrigin + from);
    auto* grid = host->AddComponent<CoinGridGenerator>();
    grid->opposingCorner = scene.CreateObject("corner");
    grid->opposingCorner->SetPosition(kOrigin + to);
    grid->coinTemplate.value = coin_;
    grid->surface = box;
    return *grid;
  }

  static inline const Vec3 kOrigin{-100.0f, 0.0f, -100.0f};
};

TEST_F(CoinGridGeneratorTest, AGridCoversTheRectangleColumnByColumnHalfAUnitAboveTheSurface) {
  CoinGridGenerator& grid = MakeGrid(Vec3{0.0f, 5.0f, 0.0f}, Vec3{2.0f, 0.0f, 1.0f});
  grid.Init();
  const std::vector<SceneObject*> coins = Coins(grid.surface->Owner());
  const Vec3 expected[] = {{0, 0.5f, 0}, {0, 0.5f, 1}, {1, 0.5f, 0}, {1, 0.5f, 1}, {2, 0.5f, 0}, {2, 0.5f, 1}};
  ASSERT_EQ(coins.size(), std::size(expected));
  for (size_t i = 0; i < coins.size(); ++i) ExpectVecNear(coins[i]->Position(), kOrigin + expected[i]);
}

TEST_F(CoinGridGeneratorTest, NothingIsLaidBelowTheSurfaceOrTowardsSmallerCoordinatesOrWithoutAUsableSpacing) {
  CoinGridGenerator& below = MakeGrid(Vec3{0.0f, -3.0f, 0.0f}, Vec3{2.0f, 0.0f, 2.0f});
  below.Init();
  EXPECT_TRUE(Coins(below.surface->Owner()).empty());

  CoinGridGenerator& backwards = MakeGrid(Vec3{0.0f, 5.0f, 0.0f}, Vec3{2.0f, 0.0f, -2.0f});
  backwards.Init();
  EXPECT_TRUE(Coins(backwards.surface->Owner()).empty());

  // A spacing of zero would never reach the corner: it is reported instead of hanging the load.
  CoinGridGenerator& stuck = MakeGrid(Vec3{0.0f, 5.0f, 0.0f}, Vec3{2.0f, 0.0f, 2.0f});
  stuck.spacing = 0.0f;
  std::string error;
  EXPECT_FALSE(stuck.CheckConfiguration(error));
  EXPECT_NE(error.find("/grid: CoinGridGenerator.spacing"), std::string::npos) << error;
  stuck.Init();
  EXPECT_TRUE(Coins(stuck.surface->Owner()).empty());

  // Nor is a spacing so fine that the grid would hold a hundred thousand coins laid.
  CoinGridGenerator& dust = MakeGrid(Vec3{-5.0f, 5.0f, -5.0f}, Vec3{5.0f, 0.0f, 5.0f});
  dust.spacing = 0.03f;
  EXPECT_FALSE(dust.CheckConfiguration(error));
  EXPECT_NE(error.find("more than 10000"), std::string::npos) << error;
  dust.Init();
  EXPECT_TRUE(Coins(dust.surface->Owner()).empty());
}

TEST_F(CoinGridGeneratorTest, TheGridLaysItselfBeforeTheFirstFrameOnlyWhenBothSwitchesAreOn) {
  CoinGridGenerator& off = MakeGrid(Vec3{0.0f, 5.0f, 0.0f}, Vec3{1.0f, 0.0f, 1.0f});
  off.autoInitCoinGeneration = true;
  CoinGridGenerator& on = MakeGrid(Vec3{0.0f, 5.0f, 0.0f}, Vec3{1.0f, 0.0f, 1.0f});
  on.autoInitCoinGeneration = true;
  on.enableCoinGeneration = true;
  Frames(1);
  EXPECT_TRUE(Coins(off.surface->Owner()).empty());
  EXPECT_EQ(Coins(on.surface->Owner()).size(), 4u);
}

}  // namespace
}  // namespace rs::test
