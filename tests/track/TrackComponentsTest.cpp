/*
 * Checks track feature templates in two ways: that the shipped ones match the counts in their file
 * names, and that broken ones fail to load with a precise message. The first test loads real
 * templates through the fixture's library and inspects the components on their root objects. The
 * second writes a small faulty template to a temporary content directory, loads it through a
 * separate library rooted there, and compares the error text.
 */
#include "support/GameFixture.h"

#include "platform/scene/Template.h"
#include "player/StackPickupItemController.h"
#include "player/StackStepDownController.h"
#include "track/LavaController.h"
#include "track/TrackGapCapturerController.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace rs::test {
namespace {

// The feature templates a level places on its track, as a designer reads them.
using FeatureTemplatesTest = GameFixture;

// Throws instead of using ASSERT_NE, because gtest's fatal assertions only compile in functions
// returning void. The loader's message travels in the exception, so gtest shows it when the test
// fails.
const SceneObject& LoadFeature(ContentLibrary& library, const std::string& spec) {
  std::string error;
  const Template* source = library.LoadTemplate(spec, error);
  if (source == nullptr) throw std::runtime_error(error);
  return source->Root();
}

TEST_F(FeatureTemplatesTest, EachCountedFeatureCostsOrNeedsTheItemsItsNameSays) {
  for (int n = 1; n <= 3; ++n) {
    const std::string count = std::to_string(n);
    const SceneObject& step = LoadFeature(library_, "templates/features/step_" + count + ".json");
    const auto* stepDown = step.GetComponent<StackStepDownController>();
    // Fatal, since the next lines dereference the pointer.
    ASSERT_NE(stepDown, nullptr);
    EXPECT_EQ(stepDown->stepHeight, n);
    EXPECT_EQ(stepDown->InitialStep.Get(), &step) << "the ball touches the step's own collider";

    const SceneObject& barrier = LoadFeature(library_, "templates/features/barrier_" + count + ".json");
    EXPECT_TRUE(barrier.CompareTag(("RotatorBarrier" + count).c_str()));

    // A ball resting on the track (its centre 0.45 above it) needs n items to reach the far side.
    const SceneObject& gap = LoadFeature(library_, "templates/features/gap_" + count + ".json");
    const auto* capturer = gap.GetComponent<TrackGapCapturerController>();
    ASSERT_NE(capturer, nullptr);
    // The ball's bottom sits at 0.45 - 0.5 = -0.05, so the climb is y + 0.05, rounded up to whole
    // items. With y = 0.9 the climb is 0.95 and needs 1 item; with y = 1.0 it is 1.05 and needs 2.
    const float needed = std::ceil(capturer->capturingTrackCenterPoint->LocalPosition().y - (0.45f - 0.5f));
    EXPECT_EQ(static_cast<int>(needed), n);
  }
  const SceneObject& pickup = LoadFeature(library_, "templates/features/pickup.json");
  EXPECT_FALSE(pickup.GetComponent<StackPickupItemController>()->isChest);
  const SceneObject& chest = LoadFeature(library_, "templates/features/chest.json");
  const auto* box = chest.GetComponent<StackPickupItemController>();
  EXPECT_TRUE(box->isChest);
  EXPECT_TRUE(box->chestLid && box->flareParticles && box->glowingOrb && box->Light && box->Coins);
}

// Faults in a feature's designer data are reported with the file, the object and the field.
class FeatureDataFaultsTest : public GameFixture {
 protected:
  // The test name keeps directories of different tests apart. The comma expression creates the
  // directory before the library receives its path, and the last folder is called "content"
  // because the expected messages start with it.
  FeatureDataFaultsTest()
      : root_(std::filesystem::temp_directory_path() /
              ("rs_features_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) /
              "content"),
        faulty_((std::filesystem::create_directories(root_), root_.string())) {}
  // Removes the per-test folder above "content", so nothing is left in the temp directory.
  ~FeatureDataFaultsTest() override { std::filesystem::remove_all(root_.parent_path()); }

  // Takes the text of one complete JSON component and splices it into a child named part, which
  // gives the path /Feature/part. The temporary stream closes at the end of its statement, so the
  // file is fully written before the load.
  std::string LoadError(const std::string& component) {
    std::ofstream(root_ / "bad.json") << R"({"object": {"name": "Feature", "children": [{"name": "part", "components": [)"
                                      << component << "]}]}}";
    std::string error;
    EXPECT_EQ(faulty_.LoadTemplate("bad.json", error), nullptr);
    return error;
  }

  // Must stay declared before faulty_, whose initializer uses it; members are initialized in
  // declaration order.
  std::filesystem::path root_;
  ContentLibrary faulty_;
};

TEST_F(FeatureDataFaultsTest, NameTheFileObjectAndField) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // Expected texts are fragments, so some stop at "expected" or at the field name and leave the
  // remaining wording free. List indexes count from zero: "Pebble" is the second entry, hence
  // chestContents[1].
  const Case cases[] = {
      {R"({"type": "StackStepDownController", "stepHeight": 1.5})", "StackStepDownController.stepHeight: expected integer"},
      {R"({"type": "StackStepDownController", "stepHeight": 0})", "StackStepDownController.stepHeight: expected a value of at least 1"},
      {R"({"type": "LavaController", "fallVelocity": -3})", "LavaController.fallVelocity: expected a value of at least 0"},
      {R"({"type": "StackPickupItemController", "chestContents": ["BallRed", "Pebble"]})",
       "StackPickupItemController.chestContents[1]: unknown StackItemMeshType \"Pebble\""},
      {R"({"type": "LavaController", "fallVelocity": "fast"})", "LavaController.fallVelocity: expected"},
      {R"({"type": "DirectionCorrectionController", "speedAdjustMode": "Sideways"})",
       "DirectionCorrectionController.speedAdjustMode: unknown SpeedAdjustMode \"Sideways\""},
      {R"({"type": "TrackGapCapturerController", "capturingTrackCenterPoint": "/Feature/none"})",
       "TrackGapCapturerController.capturingTrackCenterPoint: dangling reference"},
      {R"({"type": "CameraChangeController", "cameraChangeEase": "Wobbly"})", "CameraChangeController.cameraChangeEase"},
      {R"({"type": "TrampolineController", "jumpVelocity": true})", "TrampolineController.jumpVelocity: expected"},
      {R"({"type": "CurveSmootherController", "enableSmoothing": 3})", "CurveSmootherController.enableSmoothing: expected"},
  };
  for (const Case& c : cases) {
    // Every case overwrites bad.json and reuses the same library, so a failed load must not be
    // remembered for the next one.
    const std::string error = LoadError(c.component);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(error.rfind("content/bad.json: /Feature/part: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
}

}  // namespace
}  // namespace rs::test
