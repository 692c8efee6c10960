#pragma once
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rs {

/// Which layer a journal line comes from.
enum class JournalSource { Publisher, Ads, Analytics, Haptics, Rating, Prefs, Audio };

/// The lower-case name written in a line's "source" field ("publisher", "ads", ...).
std::string_view JournalSourceName(JournalSource source);

/// A record of every SDK call, every notification the SDKs deliver, every preference write, every
/// sound event and every haptic: one JSON object a line,
///   {"frame": N, "time": S, "source": "...", "name": "...", "args": {...}}
/// with the keys in that order, `frame` = Time::FrameCount() and `time` = Time::RealtimeSinceStartup()
/// in seconds with six decimals, so a headless run writes the same bytes every time. Each line is
/// flushed as it is written, so a killed run keeps everything up to its last call.
/// Names of notifications start with "On" ("OnReady", "OnRewardedVideoClosed"); calls do not.
/// Any text may be written: bytes that are not UTF-8 come out as U+FFFD.
/// Main thread only.
class Journal {
 public:
  /// Opens `path` for writing (truncating it). nullptr and a message in `error` when it cannot.
  static std::unique_ptr<Journal> Open(const std::string& path, std::string& error);
  /// A journal that writes to an already open stream it does not own (tests: a tmpfile()).
  static std::unique_ptr<Journal> ToFile(std::FILE* file);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  /// The process-wide journal the SDKs, the preference observer and the audio layer write to;
  /// nullptr (the default) means journaling is off. The journal is not owned: clear it before
  /// destroying the instance.
  static Journal* Current();
  static void SetCurrent(Journal* journal);
  /// True while a current journal is set; callers check it before building arguments, so a run
  /// without a journal allocates nothing for it.
  static bool Enabled() { return Current() != nullptr; }

  /// Writes one line. `args` must be a JSON object (an empty one by default).
  void Write(JournalSource source, std::string_view name, const nlohmann::ordered_json& args = {});
  /// Writes to the current journal if there is one; builds nothing when journaling is off.
  static void Record(JournalSource source, std::string_view name, const nlohmann::ordered_json& args = {});

  /// The preference store's write observer: a "prefs" line named "SetInt" with key and value.
  static void RecordPreferenceWrite(std::string_view key, int value);
  /// The audio layer's hook: an "audio" line named "Play" with the sound event's name.
  static void RecordAudioEvent(std::string_view event);

  /// True once a line could not be written (a full disk): nothing more is written, and the run
  /// that owns the journal ends and exits with a failure, since whoever reads the file relies on it.
  bool WriteFailed() const { return writeFailed_; }
  /// Lines written so far.
  long LineCount() const { return lines_; }
  /// The file name given to Open, empty for ToFile.
  const std::string& Path() const { return path_; }

  /// The text of one line (without the newline), exposed for tests of the format.
  static std::string FormatLine(int64_t frame, double time, JournalSource source, std::string_view name,
                                const nlohmann::ordered_json& args);

 private:
  Journal(std::FILE* file, bool owned, std::string path);

  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool writeFailed_ = false;
  long lines_ = 0;
  std::string path_;
};

}  // namespace rs
