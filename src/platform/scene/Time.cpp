/*
 * Serves the game's time values from one shared pointer to a TimeState, so the state installed
 * last answers each read and takes each write.
 */
#include "platform/scene/Time.h"

namespace rs {

namespace {
TimeState gFallback;
TimeState* gCurrent = &gFallback;
}  // namespace

namespace detail {
TimeState& CurrentTime() { return *gCurrent; }
// Null returns to the built-in default state, so gCurrent can always be dereferenced. An installed
// state must stay alive until it is replaced.
void SetCurrentTime(TimeState* state) { gCurrent = state != nullptr ? state : &gFallback; }
}  // namespace detail

float Time::DeltaTime() { return gCurrent->deltaTime; }
float Time::UnscaledDeltaTime() { return gCurrent->unscaledDeltaTime; }
float Time::FixedDeltaTime() { return gCurrent->fixedDeltaTime; }
float Time::TimeSinceLevelLoad() { return gCurrent->timeSinceLevelLoad; }
double Time::RealtimeSinceStartup() { return gCurrent->realtimeSinceStartup; }
float Time::TimeScale() { return gCurrent->timeScale; }
// Negative scales are stored as 0: -0.5 stops scaled time rather than reversing it.
void Time::SetTimeScale(float scale) { gCurrent->timeScale = scale < 0.0f ? 0.0f : scale; }
int64_t Time::FrameCount() { return gCurrent->frameCount; }
int Time::TargetFrameRate() { return gCurrent->targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { gCurrent->targetFrameRate = fps; }

}  // namespace rs
