/*
 * Turns by rate times frame time: -180 over half a second gives -90 degrees.
 */
#include "platform/shell/DemoSpin.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"


namespace rs {

void DemoSpin::OnUpdate() { Owner().RotateLocal(Vec3{0.0f, 0.0f, degreesPerSecond * Time::UnscaledDeltaTime()}); }

}  // namespace rs
