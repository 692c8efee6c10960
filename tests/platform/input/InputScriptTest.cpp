/*
 * Feeds pointer events to an engine either live or from a text script, records them, and compares
 * the two ways. RecordedRun sets up the chain: a replay, if there is one, sends events to the
 * InputSystem, which updates the static pointer state, and a recorder behind it writes lines to a
 * temporary file. Time advances in fixed steps of 1/60 second, so the frame on which an event
 * lands can be worked out from its "t". Positions in a script are fractions of the screen size.
 */
#include "platform/input/InputScript.h"

#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace rs {
namespace {

// Round and unequal, so that expected fractions are easy to compute and a mix-up of the two axes
// shows: 500 of 1000 is 0.5, 300 of 2000 is 0.15.
constexpr int kWidth = 1000;
constexpr int kHeight = 2000;

/// Everything written to a temporary stream so far.
std::string ReadAll(std::FILE* f) {
  // C requires a flush or a reposition between writing to a stream and reading from it. The rewind
  // makes each call return the text from its beginning.
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  return text;
}

/// A headless engine whose pointer is fed by `feeder` (a script, or nothing for live events)
/// and recorded by a recorder registered after the input system.
struct RecordedRun {
  Engine engine;
  InputSystem input;
  std::unique_ptr<InputScript> replay;
  // Must be declared before `recorder`, whose initialiser uses it, since members are initialised
  // in order of declaration.
  std::FILE* out = std::tmpfile();
  std::unique_ptr<InputScript> recorder = InputScript::RecordTo(out);

  explicit RecordedRun(const std::string* script = nullptr) {
    // The pointer state is static, so a press left over from an earlier run would otherwise leak
    // into this one.
    Input::MutablePointer() = PointerState{};
    Input::SetScreenSize(kWidth, kHeight);
    if (script != nullptr) {
      std::string error;
      replay = InputScript::ParseReplay("script", *script, input, error);
      EXPECT_NE(replay, nullptr) << error;
      // The order of registration matters: the script goes in before the input system it feeds,
      // and the recorder comes last.
      engine.AddSystem(replay.get());
    }
    engine.AddSystem(&input);
    engine.AddSystem(recorder.get());
  }
  ~RecordedRun() {
    // The recorder writes to `out`, so it has to be gone before the stream is closed.
    recorder.reset();
    std::fclose(out);
  }
  void Frames(int n) { engine.RunFrames(n, 1.0 / 60.0); }
  std::string Text() { return ReadAll(out); }
};

TEST(InputScriptTest, ARecordingCutShortOnAFullDiskIsReported) {
  // A Linux device that opens normally but fails each write with "no space left".
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  {
    Engine engine;
    InputSystem input;
    std::unique_ptr<InputScript> recorder = InputScript::RecordTo(full);
    Input::MutablePointer() = PointerState{};
    Input::SetScreenSize(kWidth, kHeight);
    engine.AddSystem(&input);
    engine.AddSystem(recorder.get());
    input.PointerDown({500, 300});
    engine.RunFrames(2, 1.0 / 60.0);
    input.PointerUp({500, 300});
    engine.RunFrames(2, 1.0 / 60.0);
    // The lines sit in the stream's buffer until the flush finds the disk full.
    EXPECT_FALSE(recorder->FlushRecording());
    EXPECT_TRUE(recorder->RecordFailed());
    // The recorder is declared after the engine and so is destroyed first. Taking it out here
    // keeps the engine from holding a pointer to a dead system.
    engine.RemoveSystem(recorder.get());
  }
  std::fclose(full);
}

TEST(InputScriptTest, ReplayingARecordingRecordsItAgainByteForByte) {
  RecordedRun live;
  live.Frames(3);
  live.input.PointerDown({500, 300});
  live.Frames(2);
  for (int i = 1; i <= 5; ++i) {
    live.input.PointerMove({500.0f + 37.0f * static_cast<float>(i), 300.0f});
    live.Frames(1);
  }
  live.input.PointerUp({685, 300});
  live.Frames(2);
  // A tap between two frames: pressed and released in one frame.
  live.input.PointerDown({100, 1900});
  live.input.PointerUp({100, 1900});
  live.Frames(2);
  const std::string recorded = live.Text();
  ASSERT_FALSE(recorded.empty());
  // Three idle frames pass before the press, so it shows on the fourth: 4/60 is 0.066667. The
  // position 500, 300 becomes 0.5 and 0.15 of the screen.
  EXPECT_EQ(recorded.substr(0, recorded.find('\n')), "{\"t\": 0.066667, \"x\": 0.500000, \"y\": 0.150000, \"down\": true}");

  RecordedRun replay(&recorded);
  // The live run took 14 frames, so 20 are enough to reach the end of the script.
  replay.Frames(20);
  EXPECT_TRUE(replay.replay->Finished());
  // Six decimals round 4/60 up slightly, yet the event must come on the fourth frame again. A
  // shift by one frame would change "t" and fail this comparison.
  EXPECT_EQ(replay.Text(), recorded);
}

TEST(InputScriptTest, EventsReachThePointerOnTheirFrames) {
  // The times fall on frames 3, 6 and 9. The blank line is skipped, and a second "down": true
  // while the pointer is held acts as a move.
  const std::string script =
      "{\"t\": 0.05, \"x\": 0.25, \"y\": 0.5, \"down\": true}\n"
      "\n"
      "{\"t\": 0.1, \"x\": 0.75, \"y\": 0.5, \"down\": true}\n"
      "{\"t\": 0.15, \"x\": 0.75, \"y\": 0.5, \"down\": false}\n";
  RecordedRun run(&script);
  run.Frames(2);  // 0.033 s
  EXPECT_FALSE(Input::Pointer().held);
  run.Frames(1);  // 0.05 s
  EXPECT_TRUE(Input::Pointer().pressedThisFrame);
  EXPECT_EQ(Input::Pointer().position, Vec2(250.0f, 1000.0f));
  run.Frames(3);  // 0.1 s
  EXPECT_TRUE(Input::Pointer().held);
  EXPECT_EQ(Input::Pointer().position, Vec2(750.0f, 1000.0f));
  run.Frames(3);  // 0.15 s
  EXPECT_TRUE(Input::Pointer().releasedThisFrame);
  EXPECT_FALSE(Input::Pointer().held);
}

TEST(InputScriptTest, FaultsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Lines are counted from 1. The cases cover text that is no object, a missing key, a position
  // above 1, a number in place of a boolean, and a time earlier than that of the line before.
  const Case cases[] = {
      {"{\"t\": 0, \"x\": 0.5, \"y\": 0.5, \"down\": true}\nnot json\n", "script:2: not a JSON object"},
      {"{\"x\": 0.5, \"y\": 0.5, \"down\": true}\n", "script:1: \"t\" must be a number"},
      {"{\"t\": 0, \"x\": 1.5, \"y\": 0.5, \"down\": true}\n", "script:1: \"x\" is 1.5"},
      {"{\"t\": 0, \"x\": 0.5, \"y\": 0.5, \"down\": 1}\n", "script:1: \"down\" must be true or false"},
      {"{\"t\": 1, \"x\": 0.5, \"y\": 0.5, \"down\": true}\n{\"t\": 0.5, \"x\": 0.5, \"y\": 0.5, \"down\": false}\n",
       "script:2: time 0.5"},
  };
  InputSystem input;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(InputScript::ParseReplay("script", c.text, input, error), nullptr) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(InputScript::OpenReplay("/nonexistent/input.jsonl", input, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/input.jsonl: cannot read"), std::string::npos) << error;
  EXPECT_EQ(InputScript::OpenRecord("/nonexistent/dir/out.jsonl", error), nullptr);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace rs
