/*
 * Drives the track scenery through real frames, first in small scenes built by hand and then as
 * whole templates. The hand-built tests set a component's public fields before stepping the first
 * frame, so the setup is in place when the component starts. Rotations are mostly read back
 * through AngleAbout, whose signed degrees let a rocking pivot pass through zero without a jump to
 * 359. The ship tests share a fixture that turns sampled angles into a list of stroke ends, which
 * is then checked for range, alternation and variety.
 */
#include "support/GameFixture.h"
#include "support/TweenFixture.h"

#include "ads/InGameAdBillboardController.h"
#include "platform/scene/Template.h"

#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "track/HideMeshRendererOnStart.h"
#include "track/PropPositionController.h"
#include "track/RockingShipController.h"
#include "track/RotatorController.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace rs::test {
namespace {

using SceneryTest = TweenFixture;

// Signed angle (degrees, -180..180) of a local rotation about one of its own axes.
float AngleAbout(const SceneObject& pivot, int axis) {
  float degrees = pivot.LocalEulerAngles()[axis];
  // Folds the upper half of the circle to negative values: 355 becomes -5, while 180 itself stays
  // positive.
  if (degrees > 180.0f) degrees -= 360.0f;
  return degrees;
}

// The pivots are nested, hull over pitch over roll over mast, but the tests read local angles, so
// a parent's rocking does not enter a child's reading. Linear eases keep the angle moving steadily
// within a stroke, which makes a change of sign between two frames a clear sign of a turn.
class RockingShipTest : public TweenFixture {
 protected:
  RockingShipTest() {
    // A fixed seed gives the random angles and durations the same sequence in each run, so a
    // failure can be repeated.
    Random::Seed(20);
    SceneObject& hull = Make("ship");
    pitch_ = engine_.GetScene().CreateObject("pitch", &hull);
    roll_ = engine_.GetScene().CreateObject("roll", pitch_);
    mast_ = engine_.GetScene().CreateObject("mast", roll_);
    ship_ = hull.AddComponent<RockingShipController>();
    ship_->forwardRock = pitch_;
    ship_->sideRock = roll_;
    ship_->forwardRockEase = Ease::Linear;
    ship_->sideRockEase = Ease::Linear;
    ship_->forwardRockDegreesMinMax = Vec2(2.0f, 5.0f);
    ship_->forwardRockDurationMinMax = Vec2(1.0f, 2.0f);
    ship_->sideRockDegreesMinMax = Vec2(1.0f, 3.0f);
    ship_->sideRockDurationMinMax = Vec2(1.0f, 2.0f);
    mastMotion motion;
    motion.mast = mast_;
    motion.mastMotionEase = Ease::Linear;
    motion.mastMotionDegreesMinMax = Vec2(10.0f, 20.0f);
    motion.mastMotionDurationMinMax = Vec2(1.0f, 2.0f);
    ship_->masts.push_back(motion);
  }

  // Runs frames of 0.25 s and gathers the angle at every point where a pivot turns back.
  std::vector<float> StrokeEndsOf(const SceneObject& pivot, int axis, int frames) {
    std::vector<float> ends;
    float before = AngleAbout(pivot, axis);
    float previousStep = 0.0f;
    for (int i = 0; i < frames; ++i) {
      Frame();
      const float now = AngleAbout(pivot, axis);
      const float step = now - before;
      // A turn shows as two moving steps of opposite sign, and the sample before the second one is
      // the stroke's end. Angles 0, 2, 4, 3 give steps 2, 2, -1, so 4 is recorded.
      if (previousStep != 0.0f && std::fabs(step) > 1e-4f && (step > 0.0f) != (previousStep > 0.0f)) {
        ends.push_back(before);
      }
      // A frame without movement leaves the last direction standing. Storing its zero step would
      // hide a turn that follows a pause.
      if (std::fabs(step) > 1e-4f) previousStep = step;
      before = now;
    }
    return ends;
  }

  RockingShipController* ship_ = nullptr;
  SceneObject* pitch_ = nullptr;
  SceneObject* roll_ = nullptr;
  SceneObject* mast_ = nullptr;
};

TEST_F(RockingShipTest, FirstStrokesPitchForwardRollRightAndSwayTheMastRight) {
  // Two frames make 0.5 s, less than the shortest stroke of 1 s, so the angles still belong to the
  // first stroke. The signs tell the side: right is negative about z for the roll and positive
  // about y for the mast.
  Frame();
  Frame();
  EXPECT_GT(AngleAbout(*pitch_, 0), 0.0f);
  EXPECT_LT(AngleAbout(*roll_, 2), 0.0f);
  EXPECT_GT(AngleAbout(*mast_, 1), 0.0f);
}

// The mast's range (10..20) lies outside the hull's (1..3): a mast that followed the roll would
// fail its own bounds.
TEST_F(RockingShipTest, EachPivotRocksAlternatelyWithinItsOwnRange) {
  struct Case {
    const char* pivot;
    SceneObject* object;
    int axis;
    Vec2 range;
  };
  const Case cases[] = {
      {"pitch", pitch_, 0, Vec2(2.0f, 5.0f)},
      {"roll", roll_, 2, Vec2(1.0f, 3.0f)},
      {"mast", mast_, 1, Vec2(10.0f, 20.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pivot);
    // The cases share one ship, so a later case samples it while it is already rocking. 80 frames
    // are 20 s, ample for six ends with strokes of 1 to 2 s.
    const std::vector<float> ends = StrokeEndsOf(*c.object, c.axis, 80);
    ASSERT_GE(ends.size(), 6u);
    for (size_t i = 0; i < ends.size(); ++i) {
      EXPECT_GE(std::fabs(ends[i]), c.range.x - 0.01f) << ends[i];
      EXPECT_LE(std::fabs(ends[i]), c.range.y + 0.01f) << ends[i];
      // Two ends on opposite sides of zero have a negative product.
      if (i > 0) EXPECT_LT(ends[i] * ends[i - 1], 0.0f) << "strokes alternate sides";
    }
  }
}

TEST_F(RockingShipTest, StrokesEndOnFreshAngles) {
  const std::vector<float> ends = StrokeEndsOf(*pitch_, 0, 80);
  ASSERT_GE(ends.size(), 6u);
  bool varied = false;
  // Compares ends two apart because neighbours lie on opposite sides and would differ even if the
  // ship repeated itself. One pair on the same side that differs by more than 0.01 degrees is
  // enough.
  for (size_t i = 2; i < ends.size(); ++i) varied |= std::fabs(ends[i] - ends[i - 2]) > 0.01f;
  EXPECT_TRUE(varied) << "the ship repeats the same stroke";
}

TEST_F(SceneryTest, RotorShowsOnlyItsConfigurationAndTurnsAtItsRate) {
  struct Case {
    int useConfigID;
    std::vector<bool> shown;
  };
  // The IDs index the list from 0, so with three configurations 3 is one past the end. Both it and
  // -1 must leave the whole list hidden.
  const Case cases[] = {{1, {false, true, false}}, {0, {true, false, false}}, {3, {false, false, false}},
                        {-1, {false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.useConfigID);
    SceneObject& root = Make("rotor");
    SceneObject* blades = engine_.GetScene().CreateObject("blades", &root);
    RotatorController* rotor = root.AddComponent<RotatorController>();
    rotor->rotator = blades;
    rotor->useConfigID = c.useConfigID;
    std::vector<SceneObject*> configs;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      configs.push_back(engine_.GetScene().CreateObject("config", &root));
      rotor->configs.push_back(configs.back());
    }
    Frame();
    for (size_t i = 0; i < configs.size(); ++i) EXPECT_EQ(configs[i]->ActiveSelf(), c.shown[i]) << i;
    // Removes this rotor so that the next case steps its frame without it.
    engine_.GetScene().Destroy(&root);
  }
}

TEST_F(SceneryTest, RotorAtTenDegreesASecondTurnsOnceIn36Seconds) {
  SceneObject& root = Make("rotor");
  SceneObject* blades = engine_.GetScene().CreateObject("blades", &root);
  RotatorController* rotor = root.AddComponent<RotatorController>();
  rotor->rotator = blades;
  // A frame of no length lets the rotor start without adding time, so the 144 frames that follow
  // make exactly 36 s.
  Frame(0.0);
  Frames(36 * 4);  // 36 s in frames of 0.25 s
  ExpectSameRotation(blades->LocalRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f), 0.05f);
  // A rotor that never moved would also pass the full-turn check above. Another 9 s at 10 degrees
  // a second must show 90.
  Frames(9 * 4);  // a quarter turn more
  EXPECT_NEAR(AngleAbout(*blades, 1), 90.0f, 0.05f);
}

TEST_F(SceneryTest, PropTakesTheChosenPosition) {
  SceneObject& root = Make("props");
  SceneObject* barrel = engine_.GetScene().CreateObject("barrel", &root);
  PropPositionController* props = root.AddComponent<PropPositionController>();
  props->prop = barrel;
  props->selectedIndex = 2;
  for (int i = 0; i < 4; ++i) {
    // Position and angle both grow with the index, so a wrong pick shows in either: index 2 means
    // x = 2 and 60 degrees.
    props->propPositions.push_back({Vec3(static_cast<float>(i), 1.0f, 0.0f), Vec3(0.0f, 30.0f * static_cast<float>(i), 0.0f)});
  }
  Frame();
  ExpectVecNear(barrel->LocalPosition(), Vec3(2.0f, 1.0f, 0.0f));
  EXPECT_NEAR(AngleAbout(*barrel, 1), 60.0f, 0.01f);
}

TEST_F(SceneryTest, RandomPropLandsOnOneOfItsCandidatesAndBadChoicesLeaveItInPlace) {
  struct Case {
    const char* name;
    bool selectRandom;
    int selectedIndex;
    size_t positions;
    bool moves;
  };
  const Case cases[] = {
      {"random", true, 0, 3, true},
      {"index past the list", false, 3, 3, false},
      {"empty list, random", true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& root = Make("props");
    SceneObject* barrel = engine_.GetScene().CreateObject("barrel", &root);
    // No candidate lies at x = -5, so this value afterwards proves that the prop stayed where it
    // was.
    barrel->SetLocalPosition(Vec3(-5.0f, 0.0f, 0.0f));
    PropPositionController* props = root.AddComponent<PropPositionController>();
    props->prop = barrel;
    props->selectRandom = c.selectRandom;
    props->selectedIndex = c.selectedIndex;
    for (size_t i = 0; i < c.positions; ++i) props->propPositions.push_back({Vec3(static_cast<float>(i), 0.0f, 0.0f), {}});
    Frame();
    const float x = barrel->LocalPosition().x;
    if (c.moves) {
      // Accepts whichever candidate was drawn, so the test does not depend on the random sequence.
      EXPECT_TRUE(x == 0.0f || x == 1.0f || x == 2.0f) << x;
    } else {
      EXPECT_EQ(x, -5.0f);
    }
    engine_.GetScene().Destroy(&root);
  }
}

TEST_F(SceneryTest, AuthoringMeshesHideButKeepTheirObjectsActive) {
  SceneObject& volume = Make("volume");
  MeshRenderer* outline = volume.AddComponent<MeshRenderer>();
  HideMeshRendererOnStart* hide = volume.AddComponent<HideMeshRendererOnStart>();
  hide->meshes.push_back(outline);
  // An empty reference in the list must be passed over without a fault.
  hide->meshes.push_back(Ref<MeshRenderer>());
  Frame();
  EXPECT_FALSE(outline->Enabled());
  EXPECT_TRUE(volume.ActiveSelf());
}

// The scenery templates as the levels place them: a few seconds of play bring each to life.
class SceneryTemplatesTest : public GameFixture {
 protected:
  SceneObject& Place(const std::string& spec) {
    std::string error;
    const Template* source = library_.LoadTemplate(spec, error);
    // Throws because the function returns a reference, and the ASSERT macros of GoogleTest work
    // only in functions returning void.
    if (source == nullptr) throw std::runtime_error(error);
    return *GetScene().Instantiate(*source);
  }
  static SceneObject& Child(const SceneObject& root, const char* path) {
    SceneObject* child = root.FindChild(path);
    if (child == nullptr) throw std::runtime_error(path);
    return *child;
  }
};

TEST_F(SceneryTemplatesTest, EachPieceComesToLifeWithoutAnAdService) {
  SceneObject& ship = Place("templates/scenery/rocking_ship.json");
  SceneObject& rotor = Place("templates/scenery/rotator.json");
  SceneObject& prop = Place("templates/scenery/prop.json");
  SceneObject& billboard = Place("templates/scenery/billboard.json");
  ASSERT_NE(billboard.GetComponent<InGameAdBillboardController>(), nullptr);
  Frames(60);

  EXPECT_GT(Child(ship, "pitch").LocalEulerAngles().x, 0.0f) << "the hull pitches forward first";
  // Equal rotations here would mean that the two masts sway in step.
  EXPECT_NE(Child(ship, "pitch/roll/mastFore").LocalRotation(), Child(ship, "pitch/roll/mastAft").LocalRotation());

  EXPECT_FALSE(Child(rotor, "hub/twoBlades").ActiveSelf());
  EXPECT_TRUE(Child(rotor, "hub/fourBlades").ActiveSelf());
  // The tolerance of 0.5 covers one frame more or less, which is 20 / 60 = 0.33 degrees.
  EXPECT_NEAR(AngleAbout(Child(rotor, "hub"), 1), 20.0f, 0.5f) << "20 degrees in one second";

  const float crateX = Child(prop, "crate").LocalPosition().x;
  EXPECT_TRUE(crateX == -7.0f || crateX == 7.0f || crateX == -7.5f) << crateX;
  for (const char* spot : {"markers/spot0", "markers/spot1", "markers/spot2"}) {
    EXPECT_FALSE(Child(prop, spot).GetComponent<MeshRenderer>()->Enabled()) << spot;
    EXPECT_TRUE(Child(prop, spot).ActiveSelf()) << spot;
  }

  for (const char* mesh : {"frame", "postLeft", "postRight"}) EXPECT_FALSE(Child(billboard, mesh).ActiveSelf()) << mesh;
}

}  // namespace
}  // namespace rs::test
