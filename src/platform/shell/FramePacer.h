#pragma once

namespace rs {

/// Holds the windowed frame loop to the frame rate the game asks for (Time::TargetFrameRate()):
/// after a frame that took less than its share, it sleeps the rest. Vsync paces too; the pacer
/// only adds the wait that vsync does not give (a slower target, or no vsync). Wall clock, seconds.
class FramePacer {
 public:
  FramePacer();
  /// Seconds since the previous call (the first call gives one frame at 60 per second).
  double BeginFrame();
  /// Sleeps what is left of this frame's share at `targetFrameRate` (0: no pacing).
  void EndFrame(int targetFrameRate);
  /// The wait after a frame that took `elapsed` seconds, for a target rate (0 for none).
  static double WaitFor(double elapsed, int targetFrameRate);

 private:
  double frameStart_ = 0.0;
  bool started_ = false;
};

}  // namespace rs
