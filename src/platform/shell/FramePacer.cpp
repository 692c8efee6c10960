#include "platform/shell/FramePacer.h"

#include <chrono>
#include <thread>

namespace rs {

namespace {
double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
}  // namespace

FramePacer::FramePacer() : frameStart_(Now()) {}

double FramePacer::BeginFrame() {
  const double now = Now();
  const double delta = started_ ? now - frameStart_ : 1.0 / 60.0;
  started_ = true;
  frameStart_ = now;
  return delta;
}

double FramePacer::WaitFor(double elapsed, int targetFrameRate) {
  if (targetFrameRate <= 0) return 0.0;
  const double share = 1.0 / targetFrameRate;
  // Under half a millisecond is not worth a sleep that may oversleep.
  const double wait = share - elapsed;
  return wait > 0.0005 ? wait : 0.0;
}

void FramePacer::EndFrame(int targetFrameRate) {
  const double wait = WaitFor(Now() - frameStart_, targetFrameRate);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace rs
