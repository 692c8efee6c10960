#pragma once
#include "platform/scene/Engine.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace rs {

class InputSystem;

/// One line of an input script: the primary pointer at `t` seconds of real time since start-up,
/// at (x, y) in screen fractions (0..1, origin bottom-left), down or up.
struct InputScriptEvent {
  double t = 0.0;
  float x = 0.0f;
  float y = 0.0f;
  bool down = false;
};

/// Replays or records the primary pointer as JSON lines, one event a line:
///   {"t": 1.25, "x": 0.5, "y": 0.2, "down": true}
/// Replay (`--input FILE`): register it with the Engine BEFORE the InputSystem it feeds; at each
/// frame's input sampling it hands that system every event whose time has come (real time since
/// start-up, which headless runs simulate), as press, move or release. Record (`--record FILE`):
/// register it AFTER the InputSystem; it writes a line whenever the sampled pointer is pressed,
/// moves while held or is released, with the frame's real time. Times are written with 6
/// decimals and fractions with 6 decimals, so a recorded run replays to the same frames and a
/// replay recorded again gives the same file, byte for byte. Main thread only.
class InputScript final : public EngineSystem {
 public:
  /// Reads a script; nullptr with `error` naming the file and line on a fault (bad JSON, a
  /// missing or out-of-range field, times going backwards). `target` must outlive the script.
  static std::unique_ptr<InputScript> OpenReplay(const std::string& path, InputSystem& target, std::string& error);
  /// The same from text in memory (`displayName` for messages).
  static std::unique_ptr<InputScript> ParseReplay(const std::string& displayName, const std::string& text,
                                                  InputSystem& target, std::string& error);
  /// Creates (truncates) `path` for recording; nullptr with `error` when it cannot be written.
  static std::unique_ptr<InputScript> OpenRecord(const std::string& path, std::string& error);
  /// Records into an open stream the caller owns and closes (tests).
  static std::unique_ptr<InputScript> RecordTo(std::FILE* stream);

  ~InputScript() override;
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  void SampleInput(Engine& engine) override;

  /// Recording: true once a line could not be written (a full disk); nothing more is written.
  bool RecordFailed() const { return recordFailed_; }
  /// Recording: writes out what is buffered; false when any line was lost. True for a replay.
  bool FlushRecording();

  /// Appends an event to a replay while it plays (a bot writing the script as it goes), as if it
  /// had been read from a file: it goes through the same text form, so a recording of the pushed
  /// events replays to the same pointer positions. Events must not go back in time.
  void Push(const InputScriptEvent& event);

  /// Replay: every event has been handed over.
  bool Finished() const { return next_ >= events_.size(); }
  const std::vector<InputScriptEvent>& Events() const { return events_; }
  /// One event as a script line (without the line break).
  static std::string FormatLine(const InputScriptEvent& event);

 private:
  InputScript() = default;
  void Replay(double now);
  void Record(double now);
  void Write(const InputScriptEvent& event);
  void MarkRecordFailed();

  InputSystem* target_ = nullptr;
  std::vector<InputScriptEvent> events_;
  size_t next_ = 0;
  bool replayDown_ = false;
  std::FILE* out_ = nullptr;
  bool ownsOut_ = false;
  bool recordFailed_ = false;
  Vec2 lastPosition_{0.0f};
};

}  // namespace rs
