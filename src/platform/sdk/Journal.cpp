#include "platform/sdk/Journal.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/scene/Time.h"

namespace rs {

namespace {
Journal* gCurrentJournal = nullptr;
}  // namespace

std::string_view JournalSourceName(JournalSource source) {
  switch (source) {
    case JournalSource::Publisher:
      return "publisher";
    case JournalSource::Ads:
      return "ads";
    case JournalSource::Analytics:
      return "analytics";
    case JournalSource::Haptics:
      return "haptics";
    case JournalSource::Rating:
      return "rating";
    case JournalSource::Prefs:
      return "prefs";
    case JournalSource::Audio:
      return "audio";
  }
  return "unknown";
}

Journal::Journal(std::FILE* file, bool owned, std::string path) : file_(file), owned_(owned), path_(std::move(path)) {}

Journal::~Journal() {
  if (gCurrentJournal == this) gCurrentJournal = nullptr;
  if (owned_ && file_ != nullptr) std::fclose(file_);
}

std::unique_ptr<Journal> Journal::Open(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = fmt::format("cannot write the journal to '{}': {}", path, std::strerror(errno));
    return nullptr;
  }
  return std::unique_ptr<Journal>(new Journal(file, true, path));
}

std::unique_ptr<Journal> Journal::ToFile(std::FILE* file) {
  return std::unique_ptr<Journal>(new Journal(file, false, {}));
}

Journal* Journal::Current() { return gCurrentJournal; }
void Journal::SetCurrent(Journal* journal) { gCurrentJournal = journal; }

std::string Journal::FormatLine(int64_t frame, double time, JournalSource source, std::string_view name,
                                const nlohmann::ordered_json& args) {
  // Built by hand rather than dumped from one object: the key order is fixed and the time has a
  // fixed number of decimals, so two runs of the same headless script compare byte for byte.
  // Names and arguments may carry bytes from outside (a publisher's error name from the command
  // line): bytes that are not UTF-8 are written as U+FFFD rather than aborting the dump.
  constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
  const std::string argsText = args.is_null() ? std::string("{}") : args.dump(-1, ' ', false, kReplace);
  return fmt::format(R"({{"frame":{},"time":{:.6f},"source":"{}","name":{},"args":{}}})", frame, time,
                     JournalSourceName(source), nlohmann::json(std::string(name)).dump(-1, ' ', false, kReplace),
                     argsText);
}

void Journal::Write(JournalSource source, std::string_view name, const nlohmann::ordered_json& args) {
  RS_CHECK(args.is_null() || args.is_object(), return, "journal args of '{}' must be an object", name);
  if (file_ == nullptr || writeFailed_) return;
  std::string line = FormatLine(Time::FrameCount(), Time::RealtimeSinceStartup(), source, name, args);
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    // One message, not one per line: a full disk would otherwise flood the log every frame.
    writeFailed_ = true;
    log::error("journal: writing to '{}' failed ({}); the journal stops here and the run ends", path_,
               std::strerror(errno));
    return;
  }
  ++lines_;
}

void Journal::Record(JournalSource source, std::string_view name, const nlohmann::ordered_json& args) {
  if (gCurrentJournal != nullptr) gCurrentJournal->Write(source, name, args);
}

void Journal::RecordPreferenceWrite(std::string_view key, int value) {
  if (gCurrentJournal == nullptr) return;
  gCurrentJournal->Write(JournalSource::Prefs, "SetInt", {{"key", key}, {"value", value}});
}

void Journal::RecordAudioEvent(std::string_view event) {
  if (gCurrentJournal == nullptr) return;
  gCurrentJournal->Write(JournalSource::Audio, "Play", {{"event", event}});
}

}  // namespace rs
