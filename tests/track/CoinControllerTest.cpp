#include "track/CoinFixture.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"

namespace rs::test {
namespace {

using CoinControllerTest = CoinFixture;

TEST_F(CoinControllerTest, ConsecutiveCoinsStartTheirSpinTheRotationStepApartAndSpinFiftyDegreesASecond) {
  SceneObject* a = GetScene().Instantiate(*coin_);
  SceneObject* b = GetScene().Instantiate(*coin_);
  Frames(1);  // before the first frame each coin takes its start angle; then one frame of spin
  const auto mesh = [](SceneObject* coin) -> SceneObject& { return *coin->GetComponent<CoinController>()->coinMesh; };
  const float frame = static_cast<float>(kFrame) * Time::TimeScale();
  const float step = Game().perCoinRotationOffset;
  ASSERT_GT(step, 0.0f);
  // Both spin about the same axis (their mesh's forward), so the angle between them is the step.
  ExpectVecNear(mesh(a).Forward(), mesh(b).Forward());
  EXPECT_NEAR(math::AngleBetween(mesh(a).LocalRotation(), mesh(b).LocalRotation()), step, 1e-2f);

  const Quat before = mesh(a).LocalRotation();
  Frames(30);
  const float turned = math::AngleBetween(before, mesh(a).LocalRotation());
  EXPECT_NEAR(turned, 50.0f * 30.0f * frame, 1e-2f);
  ExpectVecNear(mesh(a).Forward(), mesh(b).Forward());
  // The template stands the spin axis upright, so the coin turns about the vertical.
  ExpectVecNear(mesh(a).Forward(), math::kUp, 1e-4f);
}

TEST_F(CoinControllerTest, TheShippedCoinIsATriggerTaggedCoinThatTheBallRecognises) {
  const SceneObject& root = coin_->Root();
  EXPECT_TRUE(root.CompareTag("Coin"));
  const auto* controller = root.GetComponent<CoinController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->coinMesh);
  EXPECT_FLOAT_EQ(controller->SpinSpeed(), 50.0f);
  const auto* trigger = root.GetComponent<Collider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->IsTrigger());
}

}  // namespace
}  // namespace rs::test
