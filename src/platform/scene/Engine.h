#pragma once
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

#include <memory>
#include <vector>

namespace rs {

class Engine;

/// A part of the engine that takes a slot in the frame (input, SDK notifications, physics,
/// tweens, rendering). Systems are not owned by the Engine and must outlive their registration.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Step 1: sample input into Input's pointer state.
  virtual void SampleInput(Engine&) {}
  /// Still step 1: deliver queued SDK notifications on the main thread, never inside the call
  /// that caused them.
  virtual void DeliverNotifications(Engine&) {}
  /// Step 3, once per fixed step after the physics-step hooks: simulate `step` seconds and send
  /// the trigger and collision callbacks.
  virtual void StepPhysics(Engine&, float step) { (void)step; }
  /// Step 5: advance tweens and delayed calls.
  virtual void AdvanceTweens(Engine&, float scaledDelta, float unscaledDelta) {
    (void)scaledDelta;
    (void)unscaledDelta;
  }
  /// Step 7: draw (not called headless).
  virtual void Render(Engine&) {}
  /// After step 8, when the frame's destroyed objects are gone.
  virtual void EndFrame(Engine&) {}
};

struct EngineDef {
  /// Seconds per physics step.
  float fixedDeltaTime = 1.0f / 60.0f;
  int maxPhysicsStepsPerFrame = 8;
  float initialTimeScale = 1.0f;
  /// Headless runs use the simulated clock: real time advances by the unscaled delta.
  bool simulatedClock = true;
  bool headless = true;
  /// A development run (`--editor`) rather than a device run: components that talk to outside
  /// services (the ad broker) simulate them from their test switches instead.
  bool editorRun = false;
};

/// Owns the scene and the time bases and runs frames in the fixed order of docs/architecture.md.
/// One Engine at a time: its constructor makes it the current one that Time reads.
class Engine {
 public:
  explicit Engine(const EngineDef& def = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Scene& GetScene() { return *scene_; }
  TimeState& GetTime() { return time_; }
  const EngineDef& Def() const { return def_; }
  bool Headless() const { return def_.headless; }
  /// True in a development run (see EngineDef::editorRun).
  bool EditorRun() const { return def_.editorRun; }
  /// Switches the development run on or off (the shell sets it before the scene is built).
  void SetEditorRun(bool editorRun) { def_.editorRun = editorRun; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  /// Runs one frame of `unscaledDelta` seconds (clamped to 1/3 s). With the wall clock, real time
  /// is read from the clock instead of summed.
  void RunFrame(double unscaledDelta);
  /// Runs `frames` frames of `delta` seconds each on the simulated clock.
  void RunFrames(int frames, double delta = 1.0 / 60.0);

  /// Asks the main loop to stop after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  EngineDef def_;
  TimeState time_;
  std::unique_ptr<Scene> scene_;
  std::vector<EngineSystem*> systems_;
  double wallStart_ = 0.0;
  bool quitRequested_ = false;
};

}  // namespace rs
