// A ball rolling over the joins of a compact track: one collider per uncut run, so it meets no
// edge, no step and no hole where parts meet.

#include "game/GameBootstrap.h"
#include "level/TrackNotation.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/PhysicsFixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace rs::test {
namespace {

using Json = nlohmann::json;

constexpr float kBallRadius = 0.45f;

// Slopes that change at every join, a turn and a level run-out.
constexpr const char* kJoinLevel = R"({
 "object": {"name": "Joins", "components": [{"type": "LevelController"}]},
 "start": {"position": [0, 10, 0]},
 "track": [
  {"kind": "straight", "length": 8, "slope": -0.2},
  {"kind": "straight", "length": 8, "slope": -0.05, "transition": 2},
  {"kind": "straight", "length": 6, "slope": -0.25, "transition": 3},
  {"kind": "curve", "angle": 30, "radius": 30, "slope": -0.1},
  {"kind": "straight", "length": 10}]})";

class TrackJoinTest : public PhysicsFixture {
 protected:
  TrackJoinTest() : library_(std::getenv("ROLLSTACK_CONTENT") != nullptr ? std::getenv("ROLLSTACK_CONTENT") : "content") {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterGameComponents();
    ContentLibrary::SetCurrent(&library_);
  }
  ~TrackJoinTest() override { ContentLibrary::SetCurrent(nullptr); }

  // The surface height below `p`: the centre line's height at the nearest sample (the surface is
  // level across the track).
  float SurfaceBelow(const TrackLayout& layout, const Vec3& p) const {
    float best = 1e9f;
    float height = 0.0f;
    for (const TrackPartLayout& part : layout.parts) {
      for (const TrackSpan& span : part.spans) {
        for (float s = 0.0f; s <= span.shape.length; s += 0.05f) {
          const Vec3 c = span.shape.PoseAt(span.start, s).position;
          const float d = glm::length(Vec2{c.x - p.x, c.z - p.z});
          if (d < best) {
            best = d;
            height = c.y;
          }
        }
      }
    }
    return height;
  }

  ContentLibrary library_;
};

TEST_F(TrackJoinTest, ABallRollsOverEveryJoinWithoutBumpOrDrop) {
  std::string error;
  std::unique_ptr<Template> level = library_.ParseTemplate("joins.json", kJoinLevel, error);
  ASSERT_NE(level, nullptr) << error;
  TrackLayout layout;
  ASSERT_TRUE(TrackNotation::Parse(TrackKit{}, "joins.json", Json::parse(kJoinLevel), layout, error)) << error;
  GetScene().Instantiate(*level);

  const TrackPose& start = layout.parts.front().start;
  SceneObject& ball = Ball("ball", start.position + start.Forward() * 1.0f + Vec3{0.0f, kBallRadius + 0.01f, 0.0f},
                           kBallRadius);
  Body(ball).SetVelocity(start.Forward() * 4.0f);
  float worstAbove = 0.0f;
  float worstBelow = 0.0f;
  int frames = 0;
  const Vec3 end = layout.end.position;
  while (frames < 60 * 20 && glm::length(Vec2{ball.Position().x - end.x, ball.Position().z - end.z}) > 3.0f) {
    Frames(1);
    ++frames;
    const float gap = ball.Position().y - kBallRadius - SurfaceBelow(layout, ball.Position());
    worstAbove = std::max(worstAbove, gap);
    worstBelow = std::min(worstBelow, gap);
  }
  EXPECT_LT(frames, 60 * 20) << "the ball never reached the end of the track";
  // A bump would throw the ball off the surface; a hole or a step would let it sink.
  EXPECT_LT(worstAbove, 0.05f);
  EXPECT_GT(worstBelow, -0.05f);
}

// A ball that truly rolls (spinning at its speed over its radius) is pushed a little sideways by
// every triangle edge it crosses; a straight run must not steer it into the rail.
TEST_F(TrackJoinTest, ARollingBallKeepsItsLineDownAStraightRun) {
  constexpr const char* kStraight = R"({
   "object": {"name": "Line", "components": [{"type": "LevelController"}]},
   "start": {"position": [0, 10, 0]},
   "track": [{"kind": "straight", "length": 20, "slope": -0.05},
             {"kind": "straight", "length": 80, "slope": -0.04},
             {"kind": "straight", "length": 10}]})";
  std::string error;
  std::unique_ptr<Template> level = library_.ParseTemplate("line.json", kStraight, error);
  ASSERT_NE(level, nullptr) << error;
  GetScene().Instantiate(*level);
  SceneObject& ball = Ball("ball", Vec3{0.0f, 10.0f + kBallRadius, 3.0f}, kBallRadius);
  RigidBody& body = Body(ball);
  body.SetMaxAngularVelocity(50.0f);
  body.SetDrag(0.05f);
  body.SetAngularDrag(0.05f);
  ball.GetComponent<SphereCollider>()->SetFriction(0.6f);
  constexpr float kSpeed = 6.0f;  // the speed floor of a level keeps it going
  body.SetVelocity(Vec3{0.0f, 0.0f, kSpeed});
  while (ball.Position().z < 100.0f && engine_.GetTime().frameCount < 60 * 30) {
    Frames(1);
    const Vec3 v = body.Velocity();
    if (glm::length(v) < kSpeed) body.SetVelocity(math::Normalize(v) * kSpeed);
  }
  EXPECT_GE(ball.Position().z, 100.0f);
  EXPECT_LT(std::fabs(ball.Position().x), 0.35f);
}

}  // namespace
}  // namespace rs::test
