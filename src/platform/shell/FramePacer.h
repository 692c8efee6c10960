#pragma once

namespace rs {

struct AppOptions;

/// Where a run's frame deltas come from.
enum class FrameTimeBase {
  /// The wall clock: what a person plays sees real time pass.
  WallClock,
  /// One fixed step a frame (1 / Time::TargetFrameRate()) on a simulated clock: headless runs, and
  /// windows that replay an input script, so the replay meets its events on the same frames, with
  /// the same physics steps, as a headless run of that script.
  FixedStep,
};

/// Holds the windowed frame loop to the frame rate the game asks for (Time::TargetFrameRate()):
/// after a frame that took less than its share, it sleeps the rest. Vsync paces too; the pacer
/// only adds the wait that vsync does not give (a slower target, or no vsync). Wall clock, seconds.
/// On a fixed step the frame deltas are the step whatever the wall clock says; the pacing is the
/// same, so a replay runs at its real speed, or slower on a machine that cannot keep up.
class FramePacer {
 public:
  explicit FramePacer(FrameTimeBase base = FrameTimeBase::WallClock);
  /// The frame delta: seconds since the previous call (the first call gives one frame at 60 per
  /// second), or the fixed step at `targetFrameRate`.
  double BeginFrame(int targetFrameRate);
  /// Sleeps what is left of this frame's share at `targetFrameRate` (0: no pacing).
  void EndFrame(int targetFrameRate);
  /// The wait after a frame that took `elapsed` seconds, for a target rate (0 for none).
  static double WaitFor(double elapsed, int targetFrameRate);
  /// One frame at `targetFrameRate` (60 per second when it is 0 or less).
  static double FixedStep(int targetFrameRate);
  /// The time base of a run: a fixed step headless or when an input script is replayed.
  static FrameTimeBase TimeBaseFor(const AppOptions& options);

 private:
  FrameTimeBase base_;
  double frameStart_ = 0.0;
  bool started_ = false;
};

}  // namespace rs
