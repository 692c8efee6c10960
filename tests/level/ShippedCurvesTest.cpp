// Every curve of the shipped levels, rolled through by a ball nobody steers: the body stays on the
// track to the curve's end, the ball the player sees runs the curve's centre line, and at the exit
// the body is back on the centre line, heading along it.

#include "support/GameFixture.h"

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "level/LevelJump.h"
#include "level/TrackNotation.h"
#include "level/TrackPartController.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/CurveSmootherController.h"
#include "player/PlayerBallController.h"
#include "player/PlayerController.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace rs::test {
namespace {

constexpr float kBallRadius = 0.45f;

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Degrees from `from` to `to` about up, both seen from above.
float TurnBetween(const Vec3& from, const Vec3& to) {
  const float cross = from.z * to.x - from.x * to.z;
  const float dot = from.x * to.x + from.z * to.z;
  return std::atan2(cross, dot) * 180.0f / 3.14159265f;
}

// One curve of a level as built: its points and its layout.
struct Curve {
  const TrackPartController* part = nullptr;
  const CurveSmootherController* smoother = nullptr;
  TrackPartLayout layout;
  std::string name;
};

class ShippedCurvesTest : public GameFixture {
 protected:
  // Plays normal level `index` (0-based), or bonus level `index` when `bonus`.
  void Play(size_t index, bool bonus) {
    if (bonus) {
      Prefs().SetInt(prefkeys::kPlayBonusLevel, 1);
      Prefs().SetInt(prefkeys::kBonusLevelIndex, static_cast<int>(index));
    } else {
      std::string error;
      ASSERT_TRUE(LevelJump::Apply(Game(), static_cast<int>(index) + 1, error)) << error;
    }
    Game().CompleteLevelBreak();  // loads the level the store names, as the end of a level break does
    Frames(2);
    Tap();
    Frames(5);
  }

  // Puts the body at the curve's start on its centre line, rolling along it at `speed`, and lets
  // it go until it has come round to the curve's end. Failures name the level, curve and speed.
  void RollThrough(const Curve& c, float speed, PlayerController& player, const SceneObject& ball) {
    RigidBody& body = *player.rb;
    const Vec3 s = c.part->startingPoint->Position();
    const Vec3 a = c.part->archCenterPoint->Position();
    const Vec3 e = c.part->endingpoint->Position();
    const float radius = Flat(s - a);
    const float halfWidth = c.layout.width * 0.5f;
    const float sweep = TurnBetween(s - a, e - a);
    const float inset = std::min(0.5f, c.layout.length * 0.25f);
    body.SetPosition(s + Vec3{0.0f, kBallRadius + 0.05f, 0.0f});
    body.SetVelocity(c.part->startingPoint->Forward() * speed);
    body.SetAngularVelocity(Vec3{0.0f});
    const int frames = static_cast<int>((c.layout.length / speed * 2.0f + 1.0f) * 60.0f);
    float progress = 0.0f;
    float worstBall = 0.0f;
    float worstJump = 0.0f;
    Vec3 seen = ball.Position();
    for (int i = 0; i < frames && progress < 1.0f; ++i) {
      Frames(1);
      // What the player sees moves on smoothly: no jump where the shadow ball takes over or lets go.
      const Vec3 now = ball.Position();
      if (i > 0) worstJump = std::max(worstJump, Flat(now - seen) - glm::length(body.Velocity()) / 60.0f);
      seen = now;
      ASSERT_FALSE(player.playerDied) << "died " << progress * 100.0f << "% round";
      const Vec3 b = body.Position();
      progress = TurnBetween(s - a, b - a) / sweep;
      const float off = Flat(b - a) - radius;
      ASSERT_LE(std::fabs(off), halfWidth) << "the body left the track " << progress * 100.0f << "% round";
      const float along = progress * c.layout.length;
      if (along > inset + 0.5f && along < c.layout.length - inset - 0.5f) {
        worstBall = std::max(worstBall, std::fabs(Flat(ball.Position() - a) - radius));
      }
    }
    ASSERT_GE(progress, 1.0f) << "the body never came round to the end";
    EXPECT_LT(worstBall, 0.25f) << "the ball the player sees strayed from the centre line";
    EXPECT_LT(worstJump, 0.15f) << "the ball the player sees jumped";
    EXPECT_FALSE(Game().shadowBall->ActiveSelf()) << "the shadow ball stayed on after the curve";
    EXPECT_EQ(Game().activeCurveSmoother.Get(), nullptr);
    const Vec3 side = c.part->endingpoint->Right();
    EXPECT_LT(std::fabs(glm::dot(body.Position() - e, side)), 0.3f) << "the body left the curve off its centre line";
    const Vec3 v = body.Velocity();
    EXPECT_LT(std::fabs(TurnBetween(c.part->endingpoint->Forward(), v)), 3.0f) << "the body left the curve off its line";
  }

  // The curves of the level now playing, matched with the layout of its file.
  std::vector<Curve> Curves(const std::string& source) {
    std::vector<Curve> curves;
    TrackLayout layout;
    std::string error;
    const std::string prefix = library_.DisplayPath("");
    const std::string file = source.rfind(prefix, 0) == 0 ? source.substr(prefix.size()) : source;
    EXPECT_TRUE(TrackNotation::ParseFile(library_, file, layout, error)) << error;
    const SceneObject* track = Game().currentLevel->Owner().FindChild("track");
    if (track == nullptr) return curves;
    for (size_t i = 0; i < layout.parts.size(); ++i) {
      if (layout.parts[i].kind != "curve") continue;
      char name[32];
      std::snprintf(name, sizeof name, "p%02zu_curve", i);
      const SceneObject* node = track->FindChild(name);
      EXPECT_NE(node, nullptr) << name;
      if (node == nullptr) continue;
      Curve c{node->GetComponent<TrackPartController>(), node->GetComponent<CurveSmootherController>(),
              layout.parts[i], name};
      EXPECT_NE(c.smoother, nullptr) << name << " carries no curve smoother";
      if (c.part == nullptr || c.smoother == nullptr) continue;
      EXPECT_TRUE(c.smoother->enableSmoothing) << name << ": its smoother is switched off";
      if (c.smoother->enableSmoothing) curves.push_back(c);
    }
    return curves;
  }
};

TEST_F(ShippedCurvesTest, AnUnsteeredBallRunsEveryShippedCurveOnItsCentreLineToItsEnd) {
  Boot("scenes/main.json");
  Frames(1);
  auto* player = GetScene().FindComponent<PlayerController>();
  auto* ball = GetScene().FindComponent<PlayerBallController>();
  ASSERT_TRUE(player != nullptr && ball != nullptr);
  const std::vector<const Template*> all = EveryLevel();
  const size_t normal = Game().levels.size();
  ASSERT_EQ(all.size(), normal + Game().bonusLevels.size());
  int rolled = 0;
  for (size_t k = 0; k < all.size(); ++k) {
    const bool isBonus = k >= normal;
    const Template* level = all[k];
    SCOPED_TRACE(level->Source());
    Play(isBonus ? k - normal : k, isBonus);
    const LevelController& controller = *Game().currentLevel;
    const float slowest = std::max(controller.OverrideGlobalMinimumVelocity, player->minimumVelocity);
    const float fastest = controller.MaximumVelocity > 0.0f ? controller.MaximumVelocity : 12.0f;
    for (const Curve& curve : Curves(level->Source())) {
      for (const float speed : {slowest, fastest}) {
        SCOPED_TRACE(curve.name + " at " + std::to_string(speed));
        RollThrough(curve, speed, *player, ball->Owner());
        ++rolled;
      }
    }
  }
  EXPECT_GT(rolled, 40);
}

}  // namespace
}  // namespace rs::test
