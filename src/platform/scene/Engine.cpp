/*
 * Drives the game one frame at a time: input and notifications, first-frame hooks, fixed physics
 * steps, updates, tweens, late updates, drawing, then removal of destroyed objects. Scene hooks
 * and registered systems take turns on the same time state, and systems are called in the order
 * they were added. The newest engine publishes itself and its time state globally, so code without
 * an engine reference can reach them.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <chrono>

namespace rs {

namespace {
Engine* gCurrentEngine = nullptr;

double WallSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(const EngineDef& def) : def_(def) {
  time_.fixedDeltaTime = def.fixedDeltaTime;
  time_.timeScale = def.initialTimeScale;
  gCurrentEngine = this;
  detail::SetCurrentTime(&time_);
  wallStart_ = WallSeconds();
  scene_ = std::make_unique<Scene>();
  systems_.reserve(16);
}

Engine::~Engine() {
  // The scene goes first, while the current engine and time are still set for any code its
  // teardown runs.
  scene_.reset();
  // If a newer engine has taken over, its registration must survive this one's end.
  if (gCurrentEngine == this) {
    gCurrentEngine = nullptr;
    detail::SetCurrentTime(nullptr);
  }
}

Engine* Engine::Current() { return gCurrentEngine; }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::RunFrame(double unscaledDelta) {
  // A stall of 2 s counts as 1/3 s, and a negative delta counts as 0.
  const double delta = std::clamp(unscaledDelta, 0.0, 1.0 / 3.0);
  time_.unscaledDeltaTime = static_cast<float>(delta);
  time_.deltaTime = static_cast<float>(delta * time_.timeScale);
  if (def_.simulatedClock) {
    time_.realtimeSinceStartup += delta;
  } else {
    time_.realtimeSinceStartup = WallSeconds() - wallStart_;
  }

  for (EngineSystem* s : systems_) s->SampleInput(*this);
  for (EngineSystem* s : systems_) s->DeliverNotifications(*this);
  scene_->RunBeforeFirstFrameHooks();

  time_.physicsAccumulator += time_.deltaTime;
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  // Whatever is left below one step stays in the accumulator for the next frame. At a 1/60 s step,
  // a 1/30 s frame runs about two steps and a 1/120 s frame runs one every second frame.
  while (time_.physicsAccumulator >= time_.fixedDeltaTime && steps < def_.maxPhysicsStepsPerFrame) {
    time_.physicsAccumulator -= time_.fixedDeltaTime;
    ++steps;
    // Inside the physics hooks the frame's delta is the fixed step.
    time_.deltaTime = time_.fixedDeltaTime;
    scene_->RunPhysicsStepHooks();
    for (EngineSystem* s : systems_) s->StepPhysics(*this, time_.fixedDeltaTime);
  }
  // With the default limit of 8, a 1/3 s frame holds about 20 steps of 1/60 s, so 8 run and the
  // rest are discarded.
  if (steps == def_.maxPhysicsStepsPerFrame && time_.physicsAccumulator >= time_.fixedDeltaTime) {
    // Too far behind: drop the backlog rather than spiral.
    time_.physicsAccumulator = 0.0;
  }
  // Update hooks, tweens and the level clock below need the scaled frame delta, which the physics
  // loop overwrote.
  time_.deltaTime = frameDelta;

  scene_->RunUpdateHooks();
  for (EngineSystem* s : systems_) s->AdvanceTweens(*this, time_.deltaTime, time_.unscaledDeltaTime);
  scene_->RunLateUpdateHooks();
  if (!def_.headless) {
    for (EngineSystem* s : systems_) s->Render(*this);
  }
  scene_->FlushDestroyed();
  for (EngineSystem* s : systems_) s->EndFrame(*this);

  time_.timeSinceLevelLoad += time_.deltaTime;
  ++time_.frameCount;
}

void Engine::RunFrames(int frames, double delta) {
  // The quit flag is tested between frames, so a request made during a frame lets that frame
  // finish.
  for (int i = 0; i < frames && !quitRequested_; ++i) RunFrame(delta);
}

}  // namespace rs
