/*
 * Runs the application shell without a window and checks its hooks, exit codes and stopping rules,
 * then checks the frame pacer by itself. App::Run takes its settings from AppOptions, calls
 * onStart, buildScene and onStop in that order, and writes failures to the stream it is given. The
 * pacer tests cover the waiting time, the choice between a fixed step and the wall clock, and the
 * step each of them returns.
 */
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/shell/App.h"
#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoRegistry.h"
#include "platform/shell/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace rs {
namespace {

// Gives the tests a repeatable run: fixed seed, little logging and a frame limit. Without
// ROLLSTACK_CONTENT the content folder is relative, so the result then depends on the working
// directory.
AppOptions Headless(const std::string& demo, int frames) {
  AppOptions options;
  options.headless = true;
  options.frames = frames;
  options.seed = 7;
  options.demo = demo;
  options.logLevel = "warn";
  const char* content = std::getenv("ROLLSTACK_CONTENT");
  options.dataDir = content != nullptr ? content : "content";
  return options;
}

TEST(AppTest, EveryDemoRunsHeadless) {
  RegisterBuiltInDemos();
  // Without this an empty registry would let the loop below pass with nothing run.
  ASSERT_FALSE(DemoRegistry::Names().empty());
  for (const std::string& name : DemoRegistry::Names()) {
    SCOPED_TRACE(name);
    App app(Headless(name, 30));
    int frames = 0;
    app.onStop = [&](Engine& engine) { frames = static_cast<int>(engine.GetTime().frameCount); };
    std::ostringstream err;
    EXPECT_EQ(app.Run(err), 0) << err.str();
    EXPECT_EQ(frames, 30);
  }
}

TEST(AppTest, HooksRunInOrderAndAFailingStartStopsTheRun) {
  // No demo is named, so the scene comes from the buildScene hook.
  App app(Headless("", 3));
  std::string order;
  app.onStart = [&](Engine&, std::string&) {
    order += "start ";
    return true;
  };
  app.buildScene = [&](Engine& engine, std::string&) {
    order += "scene ";
    engine.GetScene().CreateObject("Game");
    return true;
  };
  // Reads the frame count while the engine is still alive. With a limit of 3 the text must end in
  // "stop 3", which also shows that onStop comes after the last frame.
  app.onStop = [&](Engine& engine) { order += "stop " + std::to_string(engine.GetTime().frameCount); };
  std::ostringstream err;
  EXPECT_EQ(app.Run(err), 0) << err.str();
  EXPECT_EQ(order, "start scene stop 3");
  EXPECT_EQ(Random::CurrentSeed(), 7u);

  App failing(Headless("", 3));
  // Returning false ends the run with kExitFailure, and the text put into error must reach the
  // stream passed to Run.
  failing.onStart = [](Engine&, std::string& error) {
    error = "the preference store is locked: close the other copy of the game";
    return false;
  };
  std::ostringstream failErr;
  EXPECT_EQ(failing.Run(failErr), kExitFailure);
  EXPECT_NE(failErr.str().find("preference store is locked"), std::string::npos);
}

TEST(AppTest, SecondsStopAHeadlessRunOnTheSimulatedClock) {
  // A frame limit of 0 leaves the seconds as the limit: 0.5 seconds at 60 steps a second makes 30
  // frames, however fast the machine is.
  AppOptions options = Headless("ui", 0);
  options.seconds = 0.5;
  App app(options);
  int64_t frames = 0;
  app.onStop = [&](Engine& engine) { frames = engine.GetTime().frameCount; };
  std::ostringstream err;
  EXPECT_EQ(app.Run(err), 0) << err.str();
  EXPECT_EQ(frames, 30);
}

TEST(AppTest, MissingContentFolderSaysWhatToDo) {
  AppOptions options = Headless("ui", 1);
  options.dataDir = "/no/such/content";
  App app(options);
  std::ostringstream err;
  EXPECT_EQ(app.Run(err), kExitFailure);
  EXPECT_NE(err.str().find("--data"), std::string::npos) << err.str();
}

TEST(FramePacerTest, WaitsOnlyForWhatIsLeftOfTheFrame) {
  // A 60 Hz frame lasts about 16.67 ms. After 10 ms of work 6.67 ms are left to wait, and after 20
  // ms the result is cut off at 0 instead of going negative.
  EXPECT_NEAR(FramePacer::WaitFor(0.010, 60), 1.0 / 60.0 - 0.010, 1e-9);
  EXPECT_EQ(FramePacer::WaitFor(0.020, 60), 0.0) << "a late frame does not wait";
  EXPECT_EQ(FramePacer::WaitFor(0.0, 0), 0.0) << "no target, no pacing";
  EXPECT_NEAR(FramePacer::WaitFor(0.010, 30), 1.0 / 30.0 - 0.010, 1e-9);
}

TEST(FramePacerTest, ReplaysAndHeadlessRunsStepAFixedFrameWhateverTheWallClockSays) {
  struct Case {
    bool headless;
    const char* inputScript;
    const char* recordScript;
    FrameTimeBase expected;
  };
  // Either headless or an input script is enough for fixed steps, while recording alone keeps real
  // time.
  const Case cases[] = {
      {false, "", "", FrameTimeBase::WallClock},
      {false, "", "mine.jsonl", FrameTimeBase::WallClock},  // a person plays and records in real time
      {false, "bot.jsonl", "", FrameTimeBase::FixedStep},   // a window replays a script
      {true, "", "", FrameTimeBase::FixedStep},
      {true, "bot.jsonl", "", FrameTimeBase::FixedStep},
  };
  for (const Case& c : cases) {
    AppOptions options;
    options.headless = c.headless;
    options.inputScript = c.inputScript;
    options.recordScript = c.recordScript;
    EXPECT_EQ(FramePacer::TimeBaseFor(options), c.expected)
        << "headless " << c.headless << ", input '" << c.inputScript << "', record '" << c.recordScript << "'";
  }

  FramePacer fixed(FrameTimeBase::FixedStep);
  // Sleeps for almost two frames at 60 Hz, so a pacer that looked at the real clock would return
  // about 0.03 instead of 1/60.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(fixed.BeginFrame(60), 1.0 / 60.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(fixed.BeginFrame(60), 1.0 / 60.0) << "a slow frame does not stretch the step";
  EXPECT_EQ(fixed.BeginFrame(30), 1.0 / 30.0);
  EXPECT_EQ(fixed.BeginFrame(0), 1.0 / 60.0) << "no target: 60 a second, as headless";

  // The first call only sets the point to measure from, so its result is dropped and the second
  // call is the one checked.
  FramePacer wall;
  (void)wall.BeginFrame(60);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // There is no upper bound because a busy machine may sleep longer than asked. The bound sits 1
  // ms under the 30 ms slept to allow for clock rounding.
  EXPECT_GE(wall.BeginFrame(60), 0.029) << "the wall clock's delta is the time that passed";
}

}  // namespace
}  // namespace rs
