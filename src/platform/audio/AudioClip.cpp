/*
 * Maps clip names to files in the audio folder and keeps every clip it finds in one process-wide
 * table. Callers get raw pointers that the table owns.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/ContentFolder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace rs {

namespace {
// Entries are held by unique_ptr and nothing here removes them, so a clip's address stays valid as
// the table grows.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Library() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> library;
  return library;
}

}  // namespace

void AudioClip::SetContentFolder(const std::string& folder) { ContentFolder::Set(folder); }

bool AudioClip::Resolve(const std::string& name, const AudioClip*& out, std::string& error) {
  namespace fs = std::filesystem;
  // A name found earlier is answered without looking at the disk, so changing the content folder
  // does not move clips already resolved. Failures are not stored, and a later call looks again.
  auto& library = Library();
  if (auto it = library.find(name); it != library.end()) {
    out = it->second.get();
    return true;
  }
  const fs::path folder = fs::path(ContentFolder::Get()) / "audio";
  const bool hasExtension = fs::path(name).has_extension();
  std::error_code ec;
  for (const char* ext : {"", ".wav", ".ogg"}) {
    // A name with an extension is tried exactly as given; one without is tried as .wav and then
    // .ogg. So "coin_hit" picks coin_hit.wav even when coin_hit.ogg exists too.
    if (hasExtension != (*ext == '\0')) continue;
    const fs::path candidate = folder / (name + ext);
    if (!fs::is_regular_file(candidate, ec)) continue;
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = name;
    clip->path_ = candidate.string();
    out = library.emplace(name, std::move(clip)).first->second.get();
    return true;
  }
  error = "no audio clip \"" + name + "\" in " + folder.string() +
          (hasExtension ? "" : " (looked for " + name + ".wav and " + name + ".ogg)");
  return false;
}

}  // namespace rs
