#pragma once
#include <string>

namespace rs {

/// A sound file in content/audio (WAV or OGG). Clips are shared assets that live for the whole
/// run; scene data names them by file name ("coin_hit" or "coin_hit.wav"). Resolving only checks
/// that the file is there: the audio device decodes it when it is first played, so headless runs
/// resolve clips without any audio device.
class AudioClip {
 public:
  static constexpr const char* kAssetKind = "audio clip";

  /// The clip called `name`. False and `error` (naming what was looked for) when no file matches.
  static bool Resolve(const std::string& name, const AudioClip*& out, std::string& error);
  /// The folder that holds content/audio; defaults to $ROLLSTACK_CONTENT, else "content".
  static void SetContentFolder(const std::string& folder);

  const std::string& Name() const { return name_; }
  /// The file path the device decodes.
  const std::string& Path() const { return path_; }

 private:
  std::string name_;
  std::string path_;
};

}  // namespace rs
