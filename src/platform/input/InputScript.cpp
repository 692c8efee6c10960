/*
 * Plays a pointer script into an InputSystem or writes one from the sampled pointer, using one
 * text format for both. Replay parses the whole text up front, then walks the events with the
 * `next_` cursor, handing over those that are due at each input sampling. Recording compares the
 * pointer with the previous frame and writes a line for a press, a drag step or a release. Both
 * sides run from SampleInput, and the factory used decides which one is active.
 */
#include "platform/input/InputScript.h"

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Input.h"
#include "platform/scene/Time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rs {

namespace {
// Times and fractions are written with 6 decimals: an event is due on the frame whose real time
// rounds to it, so a recorded time finds its own frame again.
constexpr double kDueTolerance = 0.5e-6;

// Both bounds are inclusive. `out` is already written when the range test fails, so callers use it
// only after a true result.
bool ReadNumber(const nlohmann::json& line, const char* key, double lo, double hi, double& out, std::string& why) {
  auto it = line.find(key);
  if (it == line.end() || !it->is_number()) {
    why = std::string("\"") + key + "\" must be a number";
    return false;
  }
  out = it->get<double>();
  if (out < lo || out > hi) {
    why = std::string("\"") + key + "\" is " + std::to_string(out) + ", outside " + std::to_string(lo) + ".." +
          std::to_string(hi);
    return false;
  }
  return true;
}

bool ParseLine(const std::string& text, InputScriptEvent& event, std::string& why) {
  // The last argument turns exceptions off: bad syntax comes back as a discarded value, which the
  // next test reports like any other bad line.
  const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) {
    why = "not a JSON object";
    return false;
  }
  double t = 0.0;
  double x = 0.0;
  double y = 0.0;
  if (!ReadNumber(line, "t", 0.0, 1e9, t, why) || !ReadNumber(line, "x", 0.0, 1.0, x, why) ||
      !ReadNumber(line, "y", 0.0, 1.0, y, why)) {
    return false;
  }
  auto down = line.find("down");
  if (down == line.end() || !down->is_boolean()) {
    why = "\"down\" must be true or false";
    return false;
  }
  event = InputScriptEvent{t, static_cast<float>(x), static_cast<float>(y), down->get<bool>()};
  return true;
}

// The carriage return counts as blank because getline leaves it on lines that end in CR LF.
bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }
}  // namespace

std::unique_ptr<InputScript> InputScript::OpenReplay(const std::string& path, InputSystem& target,
                                                     std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot read the input script: " + std::strerror(errno);
    return nullptr;
  }
  std::stringstream text;
  text << file.rdbuf();
  return ParseReplay(path, text.str(), target, error);
}

std::unique_ptr<InputScript> InputScript::ParseReplay(const std::string& displayName, const std::string& text,
                                                      InputSystem& target, std::string& error) {
  std::unique_ptr<InputScript> script(new InputScript());
  script->target_ = &target;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (IsBlank(line)) continue;
    InputScriptEvent event;
    std::string why;
    if (!ParseLine(line, event, why)) {
      error = displayName + ":" + std::to_string(number) + ": " + why;
      return nullptr;
    }
    // Equal times are accepted, and needed: a press and release inside one frame are recorded as
    // two lines with the same time.
    if (!script->events_.empty() && event.t < script->events_.back().t) {
      error = displayName + ":" + std::to_string(number) + ": time " + std::to_string(event.t) +
              " is earlier than the line before";
      return nullptr;
    }
    script->events_.push_back(event);
  }
  return script;
}

std::unique_ptr<InputScript> InputScript::OpenRecord(const std::string& path, std::string& error) {
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) {
    error = path + ": cannot write the input recording: " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<InputScript> script = RecordTo(stream);
  // RecordTo leaves the stream with its caller, so ownership is claimed here and the destructor
  // closes the file.
  script->ownsOut_ = true;
  return script;
}

std::unique_ptr<InputScript> InputScript::RecordTo(std::FILE* stream) {
  std::unique_ptr<InputScript> script(new InputScript());
  script->out_ = stream;
  return script;
}

InputScript::~InputScript() {
  if (out_ == nullptr) return;
  std::fflush(out_);
  if (ownsOut_) std::fclose(out_);
}

void InputScript::SampleInput(Engine& engine) {
  const double now = engine.GetTime().realtimeSinceStartup;
  if (target_ != nullptr) Replay(now);
  if (out_ != nullptr) Record(now);
}

void InputScript::Replay(double now) {
  const Vec2 screen{static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
  // Rounding can put a written time just after its frame: 1.2345678 is written as 1.234568, 0.2
  // microseconds late. The tolerance of half a microsecond still makes it due on that frame. The
  // loop hands over all due events at once, so a late frame catches up.
  while (next_ < events_.size() && events_[next_].t <= now + kDueTolerance) {
    const InputScriptEvent& event = events_[next_++];
    const Vec2 position{event.x * screen.x, event.y * screen.y};
    if (event.down) {
      // The script has no separate move event: "down" while already down is a move, and an "up"
      // without a press before it is passed over.
      if (replayDown_) {
        target_->PointerMove(position);
      } else {
        target_->PointerDown(position);
      }
    } else if (replayDown_) {
      target_->PointerUp(position);
    }
    replayDown_ = event.down;
  }
  // The events are due now; the InputSystem registered after this script samples them.
}

void InputScript::Push(const InputScriptEvent& event) {
  InputScriptEvent read;
  std::string why;
  // Formatting and parsing again clamps the position to 0..1 and rounds to 6 decimals, as a file
  // would. An event that does not read back, such as one at -1 seconds, is dropped without a
  // message.
  if (!ParseLine(FormatLine(event), read, why)) return;
  // Keeps the list in time order, which the cursor in Replay relies on: after an event at 2.0, one
  // pushed at 1.5 is stored at 2.0.
  if (!events_.empty() && read.t < events_.back().t) read.t = events_.back().t;
  events_.push_back(read);
}

void InputScript::Record(double now) {
  const PointerState& pointer = Input::Pointer();
  const float width = static_cast<float>(Input::ScreenWidth());
  const float height = static_cast<float>(Input::ScreenHeight());
  // A screen without area has no fractions to record and would divide by zero below.
  if (width <= 0.0f || height <= 0.0f) return;
  const InputScriptEvent sample{now, pointer.position.x / width, pointer.position.y / height, true};
  // The press frame is left out because the press writes its own line. On the release frame `held`
  // is false, so the final position goes into the "up" line alone.
  const bool moved = pointer.held && !pointer.pressedThisFrame && pointer.position != lastPosition_;
  if (pointer.pressedThisFrame || moved) Write(sample);
  if (pointer.releasedThisFrame) {
    InputScriptEvent up = sample;
    up.down = false;
    Write(up);
  }
  // Updated while the pointer is up as well, so the first frame after a press is compared with the
  // press position.
  lastPosition_ = pointer.position;
}

namespace {
// Clamping keeps a drag that leaves the window readable on replay: an x of -0.1 is written as
// 0.000000, inside the range ParseLine accepts.
void FormatInto(char* line, size_t size, const InputScriptEvent& event) {
  std::snprintf(line, size, "{\"t\": %.6f, \"x\": %.6f, \"y\": %.6f, \"down\": %s}", event.t,
                static_cast<double>(math::Clamp01(event.x)), static_cast<double>(math::Clamp01(event.y)),
                event.down ? "true" : "false");
}
}  // namespace

std::string InputScript::FormatLine(const InputScriptEvent& event) {
  char line[128];
  FormatInto(line, sizeof line, event);
  return line;
}

void InputScript::Write(const InputScriptEvent& event) {
  // Formatted on the stack: recording a drag writes a line every frame.
  char line[128];
  FormatInto(line, sizeof line, event);
  if (recordFailed_) return;
  std::fputs(line, out_);
  std::fputc('\n', out_);
  // The stream is buffered, so a full disk may show only some lines after the one that was lost.
  if (std::ferror(out_) != 0) MarkRecordFailed();
}

void InputScript::MarkRecordFailed() {
  // Once: a full disk would otherwise log every frame of a drag.
  if (recordFailed_) return;
  recordFailed_ = true;
  log::error("input recording: writing failed ({}); the recording stops here and the run ends",
             std::strerror(errno));
}

// Forces buffered lines out, which brings up write errors that Write has not seen yet.
bool InputScript::FlushRecording() {
  if (out_ == nullptr) return true;
  if (!recordFailed_ && std::fflush(out_) != 0) MarkRecordFailed();
  return !recordFailed_;
}

}  // namespace rs
