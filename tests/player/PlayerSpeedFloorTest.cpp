// The speed floor keeps a rolling ball moving; it must never push a ball that is held still
// horizontally, which can then only fall.
#include "support/PlayerFixture.h"

namespace rs::test {
namespace {

using PlayerSpeedFloorTest = PlayerFixture;

TEST_F(PlayerSpeedFloorTest, AMinuteWaitingAtTheDropPositionLeavesTheBallWhereItWas) {
  const Vec3 resting = Body().Position();
  Seconds(60.0);
  EXPECT_FALSE(Game().levelStarted);
  EXPECT_LT(glm::length(Body().Position() - resting), 0.05f);
  // A late first touch still starts an ordinary run along the track.
  Launch();
  Seconds(2.0);
  EXPECT_FALSE(Player().playerDied);
  EXPECT_GT(Body().Position().z, resting.z + 1.0f);
}

}  // namespace
}  // namespace rs::test
