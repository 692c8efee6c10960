#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/sdk/SdkEvent.h"

namespace rs {

/// The publisher SDK's start-up error: a code and its printable name (empty name allowed: the
/// game then shows its own fallback text). Code 0 with an empty name means no error.
struct PublisherError {
  /// The SDK's error code.
  int code = 0;
  /// The code's printable name.
  std::string name;
};

/// The answer of the platform's tracking-authorisation dialog.
enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

/// "NotDetermined", "Restricted", "Denied" or "Authorized".
std::string_view TrackingAuthorizationName(TrackingAuthorization status);

/// The publisher SDK: start-up, the level notifications, the privacy page and the tracking
/// authorisation. Every call and every notification is journaled (source "publisher").
/// Notifications and callbacks arrive on the main thread in the frame loop, never inside the
/// call that caused them, and on real time, so they come while the global time scale is 0 too.
/// Main thread only.
class PublisherSdk {
 public:
  virtual ~PublisherSdk() = default;

  /// Once after Initialize: whether start-up succeeded, and the error when it did not.
  SdkEvent<bool, const PublisherError&>& Loaded() { return loaded_; }
  /// Once after start-up: the SDK is ready and the game may load its first level.
  SdkEvent<>& Ready() { return ready_; }
  /// Each time the tracking-authorisation dialog has been answered.
  SdkEvent<TrackingAuthorization>& TrackingAuthorizationChanged() { return trackingChanged_; }

  /// Starts the SDK (no options). A second call is ignored with a warning: one loaded and one
  /// ready notification per run.
  virtual void Initialize() = 0;
  /// A level started; `level` is the 0-based level number the game reports.
  virtual void LevelStarted(int level) = 0;
  /// A level was won. `onDone` runs exactly once, in a later frame, when the SDK is done.
  virtual void LevelCompleted(int level, std::function<void()> onDone) = 0;
  /// A level was lost. `onDone` runs exactly once, in a later frame, when the SDK is done.
  virtual void LevelFailed(int level, std::function<void()> onDone) = 0;
  /// Opens the publisher's privacy page (no completion callback).
  virtual void OpenPrivacyPage() = 0;
  /// Whether this device asks the player for tracking authorisation.
  virtual bool TrackingAuthorizationRequired() = 0;
  /// Shows the platform's tracking-authorisation dialog; the answer arrives through
  /// TrackingAuthorizationChanged.
  virtual void RequestTrackingAuthorization() = 0;
  /// The last answer (NotDetermined before any).
  virtual TrackingAuthorization TrackingStatus() const = 0;

 protected:
  /// Journal the notification, then emit it (implementations call these from queued actions).
  void DeliverLoaded(bool success, const PublisherError& error);
  void DeliverReady();
  void DeliverTrackingAuthorization(TrackingAuthorization status);
  /// Journal the level callback by name ("OnLevelCompletedDone", "OnLevelFailedDone"), then run it.
  static void DeliverLevelDone(std::string_view name, int level, const std::function<void()>& onDone);

  /// Journal a call with its arguments.
  static void JournalLevelCall(std::string_view name, int level);
  static void JournalCall(std::string_view name);
  static void JournalQuery(std::string_view name, bool result);

 private:
  SdkEvent<bool, const PublisherError&> loaded_;
  SdkEvent<> ready_;
  SdkEvent<TrackingAuthorization> trackingChanged_;
};

}  // namespace rs
