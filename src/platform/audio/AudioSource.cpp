/*
 * Connects a scene component to the current AudioDevice. Play records the voice and the clip it
 * started, and Stop and IsPlaying work from that record. The device is looked up on every call, so
 * a source holds no pointer to one that has gone.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"

namespace rs {

void RegisterAudioComponents() { TypeRegistry::Register<AudioSource>(); }

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Add("clip", &AudioSource::clip)
      .Add("volume", &AudioSource::volume)
      .Add("pitch", &AudioSource::pitch)
      .Add("mute", &AudioSource::mute)
      .Add("playOnAwake", &AudioSource::playOnAwake);
}

// The voice is not recorded, so neither Stop nor disabling the source cuts a one-shot short.
void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  AudioDevice* device = AudioDevice::Current();
  if (oneShot == nullptr || mute || device == nullptr || !IsActiveAndEnabled()) return;
  device->Play(*oneShot, volume * volumeScale, pitch);
}

void AudioSource::Play() {
  AudioDevice* device = AudioDevice::Current();
  // Stopping comes before the checks, so calling Play on a muted source still ends the sound it
  // had started.
  Stop();
  if (clip.value == nullptr || mute || device == nullptr || !IsActiveAndEnabled()) return;
  voice_.id = device->Play(*clip.value, volume, pitch);
  voice_.clip = voice_.id >= 0 ? clip.value : nullptr;
}

void AudioSource::Stop() {
  AudioDevice* device = AudioDevice::Current();
  // Uses the clip recorded by Play, because `clip` may have been changed by SetClip while the old
  // sound was running.
  if (device != nullptr && voice_.clip != nullptr) device->Stop(voice_.id, *voice_.clip);
  voice_.id = -1;
  voice_.clip = nullptr;
}

bool AudioSource::IsPlaying() const {
  AudioDevice* device = AudioDevice::Current();
  return device != nullptr && voice_.clip != nullptr && device->IsPlaying(voice_.id, *voice_.clip);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace rs
