// The test level of every path modifier (content/tests/levels/modifier_level.json), as the loader
// builds it from the notation. That the bot wins it is the ModifierLevelBot test.

#include "support/GameFixture.h"

#include "level/TrackPartController.h"
#include "platform/scene/Template.h"
#include "player/CurveSmootherController.h"
#include "track/CameraChangeController.h"
#include "track/DirectionCorrectionController.h"
#include "track/DirectionCorrectionFlipper.h"
#include "track/DoNotFollowYController.h"
#include "track/LavaController.h"
#include "track/MinimumVelocityController.h"
#include "track/PositionCorrectionController.h"
#include "track/SliderWidthChangeController.h"
#include "track/SpeedBoostController.h"
#include "track/TrackGapCapturerController.h"
#include "track/YAxisLockController.h"

#include <string>
#include <vector>

namespace rs::test {
namespace {

using ModifierLevelTest = GameFixture;

// Counts the components of type T in root's hierarchy, at whatever depth the loader placed them;
// the vector serves only for its size.
template <class T>
size_t CountIn(const SceneObject& root) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found);
  return found.size();
}

// Works on the loaded template's own object tree. Nothing is instantiated or played, so the counts
// and links are exactly what the loader produced.
TEST_F(ModifierLevelTest, HoldsEveryModifierAndASmoothedCurve) {
  std::string error;
  const Template* level = library_.LoadTemplate("tests/levels/modifier_level.json", error);
  ASSERT_NE(level, nullptr) << error;
  const SceneObject& root = level->Root();
  struct Case {
    const char* what;
    size_t count;
    // A lower bound rather than an exact number, because a piece can bring modifiers of its own,
    // as the curve does.
    size_t atLeast;
  };
  const Case cases[] = {
      // The curve's exit brings a course corrector and a position corrector of its own.
      {"course corrector", CountIn<DirectionCorrectionController>(root), 2},
      {"flipper", CountIn<DirectionCorrectionFlipper>(root), 1},
      {"position corrector", CountIn<PositionCorrectionController>(root), 2},
      {"height lock", CountIn<YAxisLockController>(root), 1},
      {"lava", CountIn<LavaController>(root), 1},
      {"gap capturer", CountIn<TrackGapCapturerController>(root), 1},
      {"speed boost", CountIn<SpeedBoostController>(root), 1},
      {"minimum velocity", CountIn<MinimumVelocityController>(root), 1},
      {"camera change", CountIn<CameraChangeController>(root), 1},
      {"slider width", CountIn<SliderWidthChangeController>(root), 2},
      {"do-not-follow-Y", CountIn<DoNotFollowYController>(root), 1},
      {"curve smoother", CountIn<CurveSmootherController>(root), 1},
  };
  // The counts were taken while the table was built. EXPECT_GE lets the loop go on after a
  // failure, so one run names every modifier that is short.
  for (const Case& c : cases) EXPECT_GE(c.count, c.atLeast) << c.what;

  // The lookups go by exact path, so a change to the level that renames these objects fails the
  // assertion below before anything is dereferenced.
  const SceneObject* flipper = root.FindChild("track/p02_course_flipper0");
  const SceneObject* corrector = root.FindChild("track/p02_course_corrector1");
  ASSERT_TRUE(flipper != nullptr && corrector != nullptr);
  // Compares addresses: the flipper must refer to the very corrector component on p02 in this
  // template, not just to some corrector.
  EXPECT_EQ(flipper->GetComponent<DirectionCorrectionFlipper>()->assignedCourseCorrector.Get(),
            corrector->GetComponent<DirectionCorrectionController>());
  const SceneObject* curve = root.FindChild("track/p03_curve");
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->GetComponent<CurveSmootherController>()->enableSmoothing);
}

}  // namespace
}  // namespace rs::test
