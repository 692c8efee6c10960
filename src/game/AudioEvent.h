#pragma once
#include "platform/scene/Reflection.h"

#include <utility>

namespace rs {

/// The game's sound events, each played by its own audio source on the GameManager
/// (GameManager::PlayAudioEvent). CoinHit doubles as the click of every button.
enum class AudioEvent : int {
  CoinHit = 0,
  StackItemPickedUp = 1,
  Jump = 2,
  WallHit = 3,
  ChestHit = 4,
  EndHit = 5,
  BallCrush = 6,
  PlayerLost = 7,
  SpeedBoost = 8,
  LavaHit = 9,
};

/// Number of sound events.
inline constexpr int kAudioEventCount = 10;

template <>
struct EnumNames<AudioEvent> {
  static constexpr const char* kName = "AudioEvent";
  static constexpr std::pair<const char*, AudioEvent> values[] = {
      {"CoinHit", AudioEvent::CoinHit},       {"StackItemPickedUp", AudioEvent::StackItemPickedUp},
      {"Jump", AudioEvent::Jump},             {"WallHit", AudioEvent::WallHit},
      {"ChestHit", AudioEvent::ChestHit},     {"EndHit", AudioEvent::EndHit},
      {"BallCrush", AudioEvent::BallCrush},   {"PlayerLost", AudioEvent::PlayerLost},
      {"SpeedBoost", AudioEvent::SpeedBoost}, {"LavaHit", AudioEvent::LavaHit}};
};

}  // namespace rs
