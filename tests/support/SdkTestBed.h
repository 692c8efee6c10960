#pragma once
// A headless engine with the SDK doubles installed, and a journal captured in memory, for tests
// of the SDKs and of the game code that talks to them.

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/sdk/FakeSdks.h"
#include "platform/sdk/Journal.h"

namespace rs::test {

/// Frames of 1/60 s on the simulated clock.
inline void RunSeconds(Engine& engine, double seconds) {
  engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0)), 1.0 / 60.0);
}

/// Makes a journal writing to a temporary file and sets it current for its lifetime.
class SdkJournalCapture {
 public:
  SdkJournalCapture() : file_(std::tmpfile()), journal_(Journal::ToFile(file_)) { Journal::SetCurrent(journal_.get()); }
  ~SdkJournalCapture() {
    Journal::SetCurrent(nullptr);
    journal_.reset();
    std::fclose(file_);
  }
  SdkJournalCapture(const SdkJournalCapture&) = delete;
  SdkJournalCapture& operator=(const SdkJournalCapture&) = delete;

  /// Everything written so far, byte for byte.
  std::string Text() const {
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    std::fseek(file_, 0, SEEK_END);
    return text;
  }
  /// The lines parsed; a line that is not JSON makes the calling test fail.
  std::vector<nlohmann::ordered_json> Lines() const {
    std::vector<nlohmann::ordered_json> lines;
    const std::string text = Text();
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }
  /// "source/name" of every line, in order, e.g. "ads/OnRewardedVideoClosed".
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& line : Lines()) {
      if (line.is_object()) names.push_back(line.value("source", "") + "/" + line.value("name", ""));
    }
    return names;
  }

 private:
  std::FILE* file_;
  std::unique_ptr<Journal> journal_;
};

/// A headless engine with fresh SDK doubles installed.
struct SdkTestBed {
  Engine engine{EngineDef{}};
  std::unique_ptr<FakeSdks> sdks = InstallFakeSdks(engine);

  void RunSeconds(double seconds) { test::RunSeconds(engine, seconds); }
  void RunFrames(int frames) { engine.RunFrames(frames); }
};

}  // namespace rs::test
