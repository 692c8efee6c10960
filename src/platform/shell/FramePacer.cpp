#include "platform/shell/FramePacer.h"

#include "platform/shell/AppOptions.h"

#include <chrono>
#include <thread>

namespace rs {

namespace {
double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
}  // namespace

FramePacer::FramePacer(FrameTimeBase base) : base_(base), frameStart_(Now()) {}

double FramePacer::BeginFrame(int targetFrameRate) {
  const double now = Now();
  const double delta = started_ ? now - frameStart_ : 1.0 / 60.0;
  started_ = true;
  frameStart_ = now;
  return base_ == FrameTimeBase::FixedStep ? FixedStep(targetFrameRate) : delta;
}

double FramePacer::WaitFor(double elapsed, int targetFrameRate) {
  if (targetFrameRate <= 0) return 0.0;
  const double share = 1.0 / targetFrameRate;
  // Under half a millisecond is not worth a sleep that may oversleep.
  const double wait = share - elapsed;
  return wait > 0.0005 ? wait : 0.0;
}

double FramePacer::FixedStep(int targetFrameRate) { return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60); }

FrameTimeBase FramePacer::TimeBaseFor(const AppOptions& options) {
  // A replayed script names its events by real time since start-up: only a clock that advances
  // by whole frames, as the headless one does, brings each event to the frame it was made on.
  return options.headless || !options.inputScript.empty() ? FrameTimeBase::FixedStep : FrameTimeBase::WallClock;
}

void FramePacer::EndFrame(int targetFrameRate) {
  const double wait = WaitFor(Now() - frameStart_, targetFrameRate);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace rs
