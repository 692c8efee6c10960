/*
 * Turns haptic requests into rumble on one open SDL device, a game controller if one can rumble,
 * otherwise a plain haptic device. Each play or stop call is journalled first, then reduced to two
 * motor strengths and a duration for Rumble, which also drops a device that stops answering and
 * searches for a new one. At most one of controller_ and haptic_ is open at a time. The support
 * answer is only reported and does not gate playback.
 */
#include "platform/sdk/DesktopHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

namespace {

struct RumblePattern {
  float low;   // the heavy, slow motor, 0 to 1
  float high;  // the light, fast motor, 0 to 1
  int milliseconds;
};

// A controller has two motors rather than a phone's taptic engine: each kind keeps its feel
// (a light tick, a soft thud, a heavy knock, a long buzz for failure) on that pair.
RumblePattern PatternFor(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return {0.0f, 0.35f, 30};
    case HapticKind::SoftImpact:
      return {0.3f, 0.0f, 40};
    case HapticKind::MediumImpact:
      return {0.45f, 0.45f, 50};
    case HapticKind::HeavyImpact:
      return {0.9f, 0.6f, 70};
    case HapticKind::Failure:
      return {0.8f, 0.2f, 250};
  }
  // Reached only for a value outside the listed kinds; zero strength and zero time make Rumble
  // stop the device.
  return {0.0f, 0.0f, 0};
}

// Devices plugged in later are looked for at most this often, not on every haptic.
constexpr unsigned kSearchIntervalMs = 2000;

}  // namespace

DesktopHaptics::DesktopHaptics(bool supported, bool useDevices) : supported_(supported) {
  if (!useDevices) return;
  // On failure sdlReady_ stays false, which turns Rumble into a no-op and keeps the destructor
  // from quitting subsystems that were not started.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
    log::info("haptics: no rumble devices ({}); haptics are logged", SDL_GetError());
    return;
  }
  sdlReady_ = true;
  if (!FindDevice()) log::info("haptics: no controller that can rumble; haptics are logged");
}

DesktopHaptics::~DesktopHaptics() {
  // Devices are closed before their subsystems are shut down.
  if (controller_ != nullptr) SDL_GameControllerClose(controller_);
  if (haptic_ != nullptr) SDL_HapticClose(haptic_);
  if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

bool DesktopHaptics::FindDevice() {
  // Stamped even when nothing is found, so a failed search also counts towards the interval.
  lastSearchTicks_ = SDL_GetTicks();
  for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (pad != nullptr && SDL_GameControllerHasRumble(pad)) {
      controller_ = pad;
      log::info("haptics: rumble on '{}'", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "controller");
    } else if (pad != nullptr) {
      SDL_GameControllerClose(pad);
    }
  }
  for (int i = 0; i < SDL_NumHaptics() && controller_ == nullptr && haptic_ == nullptr; ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (device != nullptr && SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      haptic_ = device;
      log::info("haptics: rumble on '{}'", SDL_HapticName(i) ? SDL_HapticName(i) : "haptic device");
    } else if (device != nullptr) {
      SDL_HapticClose(device);
    }
  }
  return HasDevice();
}

void DesktopHaptics::Rumble(float low, float high, int milliseconds) {
  if (!sdlReady_) return;
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
  if (!HasDevice() && SDL_GetTicks() - lastSearchTicks_ >= kSearchIntervalMs) FindDevice();
  // Maps 0 to 1 onto SDL's 16-bit range; 0.35 becomes 22937.
  const auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  const Uint32 duration = static_cast<Uint32>(std::max(milliseconds, 0));
  if (controller_ != nullptr && SDL_GameControllerRumble(controller_, motor(low), motor(high), duration) != 0) {
    // Unplugged: let it go and look again later.
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (haptic_ != nullptr) {
    // This kind of device takes a single strength, so the stronger motor wins: a heavy impact of
    // 0.9 and 0.6 plays at 0.9. Zero time or strength stops the effect instead.
    if (duration == 0 || std::max(low, high) <= 0.0f) {
      SDL_HapticRumbleStop(haptic_);
    } else if (SDL_HapticRumblePlay(haptic_, std::clamp(std::max(low, high), 0.0f, 1.0f), duration) != 0) {
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
  }
}

bool DesktopHaptics::IsSupported() {
  JournalIsSupported(supported_);
  return supported_;
}

void DesktopHaptics::PlayOneShot(HapticKind kind) {
  JournalOneShot(kind);
  const RumblePattern p = PatternFor(kind);
  if (!HasDevice()) log::debug("haptic: {}", HapticKindName(kind));
  Rumble(p.low, p.high, p.milliseconds);
}

// With intensity 0.8 and sharpness 0.25 the slow motor gets 0.6 and the fast one 0.2, which add up
// to the clamped intensity. A duration of 1.5 seconds becomes 1500 ms.
void DesktopHaptics::StartContinuous(const ContinuousHapticDef& def) {
  JournalStartContinuous(def);
  const float intensity = std::clamp(def.intensity, 0.0f, 1.0f);
  const float sharpness = std::clamp(def.sharpness, 0.0f, 1.0f);
  if (!HasDevice())
    log::debug("haptic: continuous, intensity {} sharpness {} for {} s", intensity, sharpness, def.durationSeconds);
  // Sharpness moves the buzz from the slow motor to the fast one.
  Rumble(intensity * (1.0f - sharpness), intensity * sharpness, static_cast<int>(def.durationSeconds * 1000.0f));
}

void DesktopHaptics::StopContinuous() {
  JournalStopContinuous();
  if (!HasDevice()) log::debug("haptic: continuous stopped");
  Rumble(0.0f, 0.0f, 0);
}

}  // namespace rs
