/*
 * Plays clips through SDL_mixer, which plays chunks at a fixed rate, so other pitches need their
 * own resampled chunk. Play asks ChunkFor for the chunk, ChunkFor gets the decoded clip from
 * DecodedFor and adds a variant if the pitch is new, and both results are cached until the device
 * is destroyed. voiceChunks_ remembers what each voice was last given, which is how Stop and
 * IsPlaying tell whether a voice still belongs to a clip.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/PitchResampler.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace rs {

namespace {
AudioDevice* gCurrent = nullptr;
}

// One resampled copy of a clip. The chunk points into `samples` without owning them, so the vector
// must stay unchanged for as long as the chunk can play.
struct AudioDevice::Variant {
  int pitchKey = 0;
  std::vector<int16_t> samples;
  Mix_Chunk* chunk = nullptr;
};

// The decoded clip with its pitch copies. `failed` is remembered so that a broken file is tried
// and logged once, not at every play.
struct AudioDevice::Decoded {
  Mix_Chunk* original = nullptr;
  bool failed = false;
  std::vector<std::unique_ptr<Variant>> variants;
};

// silent_ starts out true and is cleared only after the mixer has opened, so every early failure
// leaves a usable device that plays nothing.
AudioDevice::AudioDevice(const AudioDeviceDef& def) : def_(def) {
  gCurrent = this;
  if (def.silent) {
    silentReason_ = "running headless";
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silentReason_ = std::string("no audio device: ") + SDL_GetError();
  } else {
    sdlStarted_ = true;
    // No format changes allowed: SDL converts for the hardware, so chunks are always 16-bit.
    if (Mix_OpenAudioDevice(def.frequency, AUDIO_S16SYS, def.channels, def.bufferFrames, nullptr, 0) != 0) {
      silentReason_ = std::string("cannot open the audio device: ") + Mix_GetError();
    } else {
      silent_ = false;
      Mix_AllocateChannels(def.voices);
      voiceChunks_.assign(static_cast<size_t>(def.voices), nullptr);
    }
  }
  if (silent_) {
    log::info("audio: sounds are silent ({})", silentReason_);
  } else {
    log::debug("audio: {} Hz, {} channels, {} voices", def.frequency, def.channels, def.voices);
  }
}

AudioDevice::~AudioDevice() {
  if (!silent_) {
    // The order matters: voices stop before their chunks are freed, and the chunks are freed
    // before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, decoded] : decoded_) {
      for (auto& variant : decoded->variants) Mix_FreeChunk(variant->chunk);
      if (decoded->original != nullptr) Mix_FreeChunk(decoded->original);
    }
    Mix_CloseAudio();
  }
  // Tracked apart from silent_, because SDL audio may have started even though opening the mixer
  // failed.
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // A device created later may have taken over as the current one, and it must not be unregistered
  // here.
  if (gCurrent == this) gCurrent = nullptr;
}

AudioDevice* AudioDevice::Current() { return gCurrent; }

AudioDevice::Decoded* AudioDevice::DecodedFor(const AudioClip& clip) {
  auto it = decoded_.find(&clip);
  if (it != decoded_.end()) return it->second.get();
  auto decoded = std::make_unique<Decoded>();
  decoded->original = Mix_LoadWAV(clip.Path().c_str());
  if (decoded->original == nullptr) {
    decoded->failed = true;
    log::error("audio: cannot decode {}: {}", clip.Path(), Mix_GetError());
  }
  return decoded_.emplace(&clip, std::move(decoded)).first->second.get();
}

Mix_Chunk* AudioDevice::ChunkFor(const AudioClip& clip, float pitch) {
  Decoded* decoded = DecodedFor(clip);
  if (decoded->failed) return nullptr;
  const float served = PitchResampler::Quantize(pitch);
  // Variants are matched by a whole number of pitch steps, which avoids comparing floats. A pitch
  // of 1.234 is served as 1.23 with key 123, while 1.004 rounds to key 100 and uses the original
  // chunk.
  const int key = static_cast<int>(std::lround(served / PitchResampler::kPitchStep));
  if (key == static_cast<int>(std::lround(1.0f / PitchResampler::kPitchStep))) return decoded->original;
  for (const auto& variant : decoded->variants) {
    if (variant->pitchKey == key) return variant->chunk;
  }
  auto variant = std::make_unique<Variant>();
  variant->pitchKey = key;
  // A frame holds one 16-bit sample per channel, so in stereo it is 4 bytes and a chunk of 176400
  // bytes has 44100 frames. This relies on the loader having converted the clip to the device's
  // own format.
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(def_.channels);
  const size_t frames = decoded->original->alen / frameBytes;
  PitchResampler::Resample(reinterpret_cast<const int16_t*>(decoded->original->abuf), frames, def_.channels,
                           served, variant->samples);
  variant->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(variant->samples.data()),
                                     static_cast<Uint32>(variant->samples.size() * sizeof(int16_t)));
  if (variant->chunk == nullptr) return nullptr;
  decoded->variants.push_back(std::move(variant));
  return decoded->variants.back()->chunk;
}

int AudioDevice::Play(const AudioClip& clip, float volume, float pitch) {
  // A sound at zero volume returns before anything is decoded and takes no voice from audible
  // ones.
  if (silent_ || volume <= 0.0f) return -1;
  Mix_Chunk* chunk = ChunkFor(clip, pitch);
  if (chunk == nullptr) return -1;
  const int voice = Mix_PlayChannel(-1, chunk, 0);
  if (voice < 0 || voice >= static_cast<int>(voiceChunks_.size())) return -1;
  // The mixer keeps a channel's volume from one sound to the next, so it is set at every play. A
  // volume of 0.5 becomes 64 out of 128.
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  voiceChunks_[static_cast<size_t>(voice)] = chunk;
  return voice;
}

bool AudioDevice::IsPlaying(int voice, const AudioClip& clip) const {
  if (silent_ || voice < 0 || voice >= static_cast<int>(voiceChunks_.size())) return false;
  if (Mix_Playing(voice) == 0) return false;
  auto it = decoded_.find(&clip);
  if (it == decoded_.end()) return false;
  // A voice number alone proves nothing, since the mixer hands free voices to new sounds. The
  // voice counts as this clip's only if its chunk is the clip's original or one of its pitch
  // copies.
  Mix_Chunk* chunk = voiceChunks_[static_cast<size_t>(voice)];
  if (chunk == it->second->original) return true;
  return std::any_of(it->second->variants.begin(), it->second->variants.end(),
                     [chunk](const auto& v) { return v->chunk == chunk; });
}

void AudioDevice::Stop(int voice, const AudioClip& clip) {
  if (IsPlaying(voice, clip)) Mix_HaltChannel(voice);
}

}  // namespace rs
