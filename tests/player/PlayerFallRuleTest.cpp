// The rule that ends a run when the ball has left the track: below the level's lowest track
// collider by a margin, or nothing solid below it for longer than a set time. It must never fire
// on the track itself, least of all on the seams where two track pieces meet.
#include "support/PlayerFixture.h"

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "player/GroundProbe.h"

#include <string>
#include <vector>

namespace rs::test {
namespace {

float BallRadius(const PlayerController& player) {
  const auto* sphere = player.Owner().GetComponent<SphereCollider>();
  return sphere != nullptr ? sphere->Radius() * player.Owner().LossyScale().y : 0.5f;
}

/// Switches off every trigger volume of the level, so that only the fall rule can end a run.
void SwitchOffTriggers(LevelController& level) {
  std::vector<Collider*> colliders;
  level.Owner().GetComponentsInChildren<Collider>(colliders, true);
  for (Collider* c : colliders) {
    if (c->IsTrigger()) c->SetEnabled(false);
  }
}

struct Join {
  std::string where;  // "Level01: 02_slope -> 03_curve_right"
  Vec3 point;
  Vec3 along;  // horizontal direction of travel across the join
};

std::vector<Join> JoinsOf(const LevelController& level) {
  std::vector<Join> joins;
  const auto& parts = level.trackPartList;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const TrackPartController* a = parts[i].Get();
    const TrackPartController* b = parts[i + 1].Get();
    if (a == nullptr || b == nullptr || !a->endingpoint || !b->startingPoint) continue;
    const Vec3 end = a->endingpoint->Position();
    // Pieces that do not meet (a jump across open ground) have no seam to test.
    if (glm::length(end - b->startingPoint->Position()) > 0.05f) continue;
    Vec3 along = a->endingpoint->Forward();
    along.y = 0.0f;
    joins.push_back(Join{level.Owner().Name() + ": " + a->Owner().Name() + " -> " + b->Owner().Name(), end,
                         math::Normalize(along)});
  }
  return joins;
}

// ---- every join of every shipped level ------------------------------------------------------

class ShippedJoinsTest : public GameFixture {
 protected:
  /// Loads normal level `index` (or bonus level `index` when `bonus`) through the replay button.
  LevelController& LoadShipped(int index, bool bonus) {
    Prefs().SetInt(prefkeys::kCurrentLevelIndex, index + 1);
    Prefs().SetInt(prefkeys::kPlayBonusLevel, bonus ? 1 : 0);
    Prefs().SetInt(prefkeys::kBonusLevelIndex, index);
    Game().OnReplayLevelButtonHit();
    Frames(2);
    return *Game().currentLevel;
  }

  /// Holds the running ball on `at` (X and Z frozen) for twice the nothing-below time.
  void RestOn(const Vec3& at) {
    PlayerController& player = *Game().player;
    RigidBody& body = *player.rb;
    body.SetPosition(at + Vec3{0.0f, BallRadius(player) + 0.02f, 0.0f});
    body.SetVelocity(Vec3{0.0f});
    body.SetFreezePosition(true, false, true);
    Frames(static_cast<int>(player.nothingBelowDeathSeconds * 2.0f * 60.0f));
  }

  void CheckEveryJoin(LevelController& level, int& checked) {
    SwitchOffTriggers(level);
    PlayerController& player = *Game().player;
    Tap();
    player.preventDeathUntil = 0.0f;  // no grace: any death would count
    player.nothingBelowDeathSeconds = 0.2f;  // a short clock keeps the table quick; the rule is the same
    const float spread = BallRadius(player) * GroundProbe::kSpreadOfRadius;
    for (const Join& join : JoinsOf(level)) {
      for (const float offset : {-0.01f, 0.0f, 0.01f}) {
        SCOPED_TRACE(join.where + " at " + std::to_string(offset));
        const Vec3 at = join.point + join.along * offset;
        RaycastHit hit;
        ASSERT_TRUE(GroundProbe::FindGround(at + Vec3{0.0f, 0.5f, 0.0f}, spread, 15.0f, hit));
        EXPECT_TRUE(GroundProbe::HasGround(at + Vec3{0.0f, 0.5f, 0.0f}, spread, 15.0f));
        EXPECT_NEAR(hit.point.y, at.y, 0.1f);
        RestOn(at);
        ASSERT_FALSE(player.playerDied);
        ++checked;
      }
      // Rolled across at speed, from a unit before the join to a unit after.
      SCOPED_TRACE(join.where + " rolled across");
      RigidBody& body = *player.rb;
      body.SetFreezePosition(false, false, false);
      body.SetPosition(join.point - join.along + Vec3{0.0f, BallRadius(player) + 0.02f, 0.0f});
      body.SetVelocity(join.along * 4.0f);
      Frames(30);
      ASSERT_FALSE(player.playerDied);
    }
  }
};

TEST_F(ShippedJoinsTest, NoJoinOfAnyShippedLevelEndsTheRun) {
  Boot("scenes/main.json");
  int checked = 0;
  const int normal = static_cast<int>(Game().levels.size());
  for (int i = 0; i < normal; ++i) CheckEveryJoin(LoadShipped(i, false), checked);
  const int bonus = static_cast<int>(Game().bonusLevels.size());
  for (int i = 0; i < bonus; ++i) {
    LevelController& level = LoadShipped(i, true);
    ASSERT_TRUE(level.isBonusLevel);
    CheckEveryJoin(level, checked);
  }
  EXPECT_GT(checked, 0);
}

// ---- off the track --------------------------------------------------------------------------

class FallRuleTest : public PlayerFixture {
 protected:
  void Run() {
    Launch();
    Seconds(Player().durationToPreventDeath + 0.1);
  }
  const LevelController& Level() { return *Game().currentLevel; }
  /// Beside the straight, well clear of its side, at the track's height.
  Vec3 BesideTheTrack() const { return Vec3{12.0f, 0.5f, 10.0f}; }
};

TEST_F(FallRuleTest, TheLevelMeasuresItsLowestTrackColliderAtLoad) {
  ASSERT_TRUE(Level().hasTrackFloor);
  // The test track's floor boxes are 1 unit thick with their centres at y = -0.5.
  EXPECT_NEAR(Level().lowestTrackY, -1.0f, 1e-4f);
}

TEST_F(FallRuleTest, NothingBelowEndsTheRunOnlyAfterItsTime) {
  Run();
  // Hovering beside the track: nothing below, but it does not sink below the track.
  Body().SetUseGravity(false);
  Body().SetPosition(BesideTheTrack());
  Body().SetVelocity(Vec3{0.0f});
  Seconds(Player().nothingBelowDeathSeconds - 0.1);
  EXPECT_FALSE(Player().playerDied);
  Seconds(0.2);
  EXPECT_TRUE(Player().playerDied);
}

TEST_F(FallRuleTest, SinkingBelowTheTrackByTheMarginEndsTheRunThere) {
  Player().nothingBelowDeathSeconds = 100.0f;  // only the height rule
  Run();
  Body().SetPosition(BesideTheTrack());
  Body().SetVelocity(Vec3{0.0f});
  const float deathLine = Level().lowestTrackY - Player().fallDeathMargin;
  std::vector<float> alive;  // the body's height after every frame it survived
  for (int frame = 0; frame < 300; ++frame) {
    Frames(1);
    if (Player().playerDied) break;
    alive.push_back(Body().Position().y);
  }
  ASSERT_TRUE(Player().playerDied);
  ASSERT_GE(alive.size(), 2u);
  // The rule reads the pose each physics step starts from: the run ends in the step after the
  // one that took the body across the line, not a step sooner.
  EXPECT_LT(alive.back(), deathLine);
  EXPECT_GE(alive[alive.size() - 2], deathLine);
}

TEST_F(FallRuleTest, AFlightHighAboveTheTrackOrHeldByALaunchIsNoFall) {
  Run();
  Body().SetUseGravity(false);
  // Thirty units straight above the straight: the track is still below.
  Body().SetPosition(Vec3{0.0f, 30.0f, 10.0f});
  Body().SetVelocity(Vec3{0.0f, -0.1f, 1.0f});
  Seconds(Player().nothingBelowDeathSeconds * 2.0);
  EXPECT_FALSE(Player().playerDied);

  // Thrown by a jump pad over open ground: held until it touches something.
  Player().HoldInFlight();
  Body().SetPosition(BesideTheTrack() + Vec3{0.0f, 5.0f, 0.0f});
  Body().SetVelocity(Vec3{0.0f, 0.0f, 1.0f});
  Seconds(Player().nothingBelowDeathSeconds * 2.0);
  EXPECT_FALSE(Player().playerDied);

  // Landing ends the hold; over open ground again the clock runs.
  Body().SetUseGravity(true);
  Body().SetPosition(Vec3{0.0f, 0.6f, 10.0f});
  Seconds(0.5);
  EXPECT_FALSE(Player().flightHeld);
  Body().SetUseGravity(false);
  Body().SetPosition(BesideTheTrack());
  Body().SetVelocity(Vec3{0.0f});
  Seconds(Player().nothingBelowDeathSeconds + 0.2);
  EXPECT_TRUE(Player().playerDied);
}

TEST_F(FallRuleTest, TheLeftBehindColumnSettlesOnTheSeamBetweenTwoPieces) {
  // The straight ends and the corner floor begins at z = 60: the old ball is left exactly there.
  for (int i = 0; i < 3; ++i) Stack().AddItemToStack(NewItem());
  Frames(1);
  const Vec3 seam{0.0f, 3.0f, 60.0f};
  SceneObject* ball = Stack().BallItem();
  ASSERT_NE(ball, nullptr);
  Stack().Owner().SetPosition(seam);
  Stack().playerBallTransform->SetPosition(seam);
  Stack().TriggerStepHit(1, 0.0f, false, false, false);
  Seconds(0.5);
  // The old ball's centre rests half a unit above the ground (the floor's top at y = 0).
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace rs::test
