#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace rs {

/// Plays sounds through the current AudioDevice (silently when there is none). One-shot plays
/// overlap freely; Play() restarts the source's own clip, stopping its previous Play(). A source
/// that is not active and enabled plays nothing.
class AudioSource : public Component {
  RS_COMPONENT(AudioSource)

 public:
  AssetRef<AudioClip> clip;
  /// 0 to 1.
  float volume = 1.0f;
  /// Playback speed and pitch: 1 as recorded, 2 an octave up.
  float pitch = 1.0f;
  bool mute = false;
  /// Plays `clip` each time the source becomes active.
  bool playOnAwake = false;

  static void Describe(Fields<AudioSource>& f);

  const AudioClip* Clip() const { return clip.value; }
  void SetClip(const AudioClip* c) { clip.value = c; }

  /// Plays `oneShot` once at volume * volumeScale, over whatever else plays.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
  /// Plays `clip` from the start.
  void Play();
  void Stop();
  /// The last Play() is still sounding.
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The voice of the last Play(); a copy made by instantiation starts with none.
  struct Voice {
    int id = -1;
    const AudioClip* clip = nullptr;
    Voice() = default;
    Voice(const Voice&) {}
    Voice& operator=(const Voice&) { return *this; }
  };
  Voice voice_;
};

/// Makes AudioSource loadable by name from scene data.
void RegisterAudioComponents();

}  // namespace rs
