#pragma once
#include <cstdint>

namespace rs {

/// The frame's time bases, as the current Engine keeps them. Seconds throughout.
class Time {
 public:
  /// Scaled time of this frame: the unscaled delta times the global time scale.
  static float DeltaTime();
  /// This frame's delta untouched by the time scale (clamped to at most 1/3 s).
  static float UnscaledDeltaTime();
  /// The fixed physics step (default 1/60 s); inside physics hooks this is the step's delta.
  static float FixedDeltaTime();
  /// Scaled seconds accumulated since the scene was loaded.
  static float TimeSinceLevelLoad();
  /// Wall-clock seconds since start-up (simulated when headless), untouched by the time scale.
  static double RealtimeSinceStartup();
  /// The global time scale (0 stops scaled time and physics).
  static float TimeScale();
  static void SetTimeScale(float scale);
  /// Frames completed since start-up.
  static int64_t FrameCount();
  /// The frame rate the desktop build paces itself to (0 = as fast as vsync allows).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

/// The state behind Time, owned by the Engine.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 1.0f / 60.0f;
  float timeSinceLevelLoad = 0.0f;
  double realtimeSinceStartup = 0.0;
  float timeScale = 1.0f;
  int64_t frameCount = 0;
  int targetFrameRate = 60;
  double physicsAccumulator = 0.0;
};

namespace detail {
/// The current engine's time state (set by Engine's constructor).
TimeState& CurrentTime();
void SetCurrentTime(TimeState* state);
}  // namespace detail

}  // namespace rs
