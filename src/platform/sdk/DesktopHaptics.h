#pragma once
#include "platform/sdk/HapticsSdk.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace rs {

/// The desktop haptics: rumble on the first game controller (or haptic device) that can, through
/// SDL; a debug log line when there is none. The support query answers what the options say, so
/// the game's "no haptics" path can be tried on any machine.
class DesktopHaptics : public HapticsSdk {
 public:
  /// `supported`: the answer of the support query. `useDevices`: look for rumble devices through
  /// SDL (off when headless).
  DesktopHaptics(bool supported, bool useDevices);
  ~DesktopHaptics() override;
  DesktopHaptics(const DesktopHaptics&) = delete;
  DesktopHaptics& operator=(const DesktopHaptics&) = delete;

  bool IsSupported() override;
  void PlayOneShot(HapticKind kind) override;
  void StartContinuous(const ContinuousHapticDef& def) override;
  void StopContinuous() override;

  /// True while a rumble device is open.
  bool HasDevice() const { return controller_ != nullptr || haptic_ != nullptr; }

 private:
  bool FindDevice();
  void Rumble(float low, float high, int milliseconds);

  bool supported_;
  bool sdlReady_ = false;
  _SDL_GameController* controller_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  unsigned lastSearchTicks_ = 0;
};

}  // namespace rs
