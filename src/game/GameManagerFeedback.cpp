// Sound events, haptics and the on-screen debug log.

#include "game/GameManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/sdk/Journal.h"
#include "platform/sdk/Sdks.h"
#include "platform/ui/TextLabel.h"

#include <ctime>

namespace rs {

namespace {

// Looks the value up in the enum's name table; a value the table lacks yields an empty view.
std::string_view AudioEventName(AudioEvent audioEvent) {
  for (const auto& [name, value] : EnumNames<AudioEvent>::values) {
    if (value == audioEvent) return name;
  }
  return {};
}

}  // namespace

// With audio off, the event is neither played nor journaled. Otherwise the event picks its source,
// and the journal entry is made only once a clip has been handed to that source.
void GameManager::PlayAudioEvent(AudioEvent audioEvent) {
  if (!audioActive) return;
  AudioSource* source = nullptr;
  switch (audioEvent) {
    case AudioEvent::CoinHit: source = audioCoinHit.Get(); break;
    case AudioEvent::StackItemPickedUp: source = audioStackItemPickedUp.Get(); break;
    case AudioEvent::Jump: source = audioJump.Get(); break;
    case AudioEvent::WallHit: source = audioWallHit.Get(); break;
    case AudioEvent::ChestHit: source = audioChestHit.Get(); break;
    case AudioEvent::EndHit: source = audioEndHit.Get(); break;
    case AudioEvent::BallCrush: source = audioBallCrush.Get(); break;
    case AudioEvent::PlayerLost: source = audioPlayerLost.Get(); break;
    case AudioEvent::SpeedBoost: source = audioSpeedBoost.Get(); break;
    case AudioEvent::LavaHit: source = audioLavaHit.Get(); break;
  }
  // A value outside the ten events, or an event whose source the scene left empty, plays nothing.
  if (source == nullptr) return;
  const AudioClip* clip = source->Clip();
  // This event swaps the source's own clip for a random entry of glassBreaks, but still needs its
  // source to play through.
  if (audioEvent == AudioEvent::BallCrush) {
    if (glassBreaks.empty()) return;
    // The index relies on Range leaving out its upper bound: with 3 clips it must give 0 to 2.
    clip = glassBreaks[static_cast<size_t>(Random::Range(0, static_cast<int>(glassBreaks.size())))].get();
  }
  source->PlayOneShot(clip);
  if (Journal::Enabled()) Journal::RecordAudioEvent(AudioEventName(audioEvent));
}

// Without device support, whatever kind was asked for is replaced by LightImpact.
void GameManager::DoHaptic(HapticKind haptic) {
  if (!vibrateActive) return;
  Sdks::Haptics().PlayOneShot(deviceSupportsHaptic ? haptic : HapticKind::LightImpact);
}

// Unlike DoHaptic, there is no substitute here: an unsupported device gets nothing.
void GameManager::StartContinuousHaptic() {
  if (!vibrateActive || !deviceSupportsHaptic) return;
  Sdks::Haptics().StartContinuous(ContinuousHapticDef{1.0f, 0.0f, 10.0f});
}

// Not tied to vibrateActive, so an effect already running can still be stopped after vibration is
// switched off.
void GameManager::StopContinuousHaptic() { Sdks::Haptics().StopContinuous(); }

// The label's text is itself the log: it is read back, extended by one line and set again. Parts
// "a" and "b" at 09:05:03 add "09:05:03 - ab".
void GameManager::AppendDebugLine(std::initializer_list<std::string_view> parts) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  std::string text = debugText->Text();
  text.append(stamp).append(" - ");
  for (std::string_view part : parts) text.append(part);
  text.push_back('\n');
  debugText->SetText(text);
}

}  // namespace rs
