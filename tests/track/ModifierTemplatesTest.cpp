/*
 * Loads each path modifier template, places it in the running scene and checks that it carries its
 * controller, has a trigger collider and shows or hides the right mesh. One table drives the test,
 * and a file appears once for each mesh that is checked. The do_not_follow_y template is only
 * loaded, without the volume checks.
 */
#include "support/GameFixture.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "track/CameraChangeController.h"
#include "track/DirectionCorrectionController.h"
#include "track/DirectionCorrectionFlipper.h"
#include "track/MinimumVelocityController.h"
#include "track/PositionCorrectionController.h"
#include "track/SliderWidthChangeController.h"
#include "track/SpeedBoostController.h"
#include "track/YAxisLockController.h"

#include <stdexcept>
#include <string>

namespace rs::test {
namespace {

// The path modifier volumes as a level places them: each is a trigger, and the authoring mesh of
// those that hide it is off once play starts.
using ModifierTemplatesTest = GameFixture;

// Gives each component check the same plain function signature, so the table can hold it as a
// pointer whatever the component type is.
template <class T>
bool Has(const SceneObject& object) {
  return object.GetComponent<T>() != nullptr;
}

TEST_F(ModifierTemplatesTest, EachVolumeIsATriggerAndHidesOnlyTheMeshesItShould) {
  struct Case {
    const char* file;
    bool (*has)(const SceneObject&);
    const char* meshPath;  // "" for the volume's own mesh
    bool meshShown;
  };
  // course_corrector has two rows because both its own mesh and its flipperMark child must be
  // hidden. For speed_boost the mesh to check is on the arrow child.
  const Case cases[] = {
      {"course_corrector", Has<DirectionCorrectionController>, "", false},
      {"course_corrector", Has<DirectionCorrectionController>, "flipperMark", false},
      {"course_flipper", Has<DirectionCorrectionFlipper>, "", true},
      {"position_corrector", Has<PositionCorrectionController>, "", false},
      {"height_lock", Has<YAxisLockController>, "", false},
      {"minimum_velocity", Has<MinimumVelocityController>, "", false},
      {"camera_change", Has<CameraChangeController>, "", false},
      {"slider_width", Has<SliderWidthChangeController>, "", false},
      {"speed_boost", Has<SpeedBoostController>, "arrow", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    const Template* source = library_.LoadTemplate(std::string("templates/modifiers/") + c.file + ".json", error);
    ASSERT_NE(source, nullptr) << error;
    SceneObject* volume = GetScene().Instantiate(*source);
    // The frame lets the new volume start; the meshes are hidden at that point, so checking
    // Enabled() earlier would see the authored state.
    Frames(1);
    EXPECT_TRUE(c.has(*volume));
    const Collider* trigger = volume->GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    SceneObject* holder = *c.meshPath == '\0' ? volume : volume->FindChild(c.meshPath);
    ASSERT_NE(holder, nullptr);
    const MeshRenderer* mesh = holder->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Enabled(), c.meshShown);
    // Removes the volume so that the next row does not share the scene with it.
    GetScene().Destroy(volume);
  }
  std::string error;
  EXPECT_NE(library_.LoadTemplate("templates/modifiers/do_not_follow_y.json", error), nullptr) << error;
}

}  // namespace
}  // namespace rs::test
