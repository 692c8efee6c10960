#pragma once
#include "platform/scene/Engine.h"
#include "platform/sdk/NotificationQueue.h"
#include "platform/sdk/Sdks.h"

namespace rs {

/// An installed set of SDKs and the engine system that delivers their notifications: every frame,
/// in the DeliverNotifications slot, it advances the SDKs' clocks and runs the notifications due
/// at Time::RealtimeSinceStartup(). Destroying it removes the set from Sdks and its system from
/// the engine, so it must be destroyed before the Engine it was installed into.
class InstalledSdks : public EngineSystem {
 public:
  ~InstalledSdks() override;
  InstalledSdks(const InstalledSdks&) = delete;
  InstalledSdks& operator=(const InstalledSdks&) = delete;

  void DeliverNotifications(Engine& engine) override;

  /// Runs every queued notification now, whatever its due time (tests: "the SDK answers").
  /// Must not be called from inside a notification.
  void DeliverNow() { queue_.DeliverAll(); }
  /// The queue every SDK of the set posts to.
  NotificationQueue& Queue() { return queue_; }

 protected:
  explicit InstalledSdks(Engine& engine);
  /// Puts `set` in place in Sdks and registers the system with the engine.
  void Install(const Sdks::Set& set);
  /// Takes the set out of Sdks and the system out of the engine (idempotent). Subclasses call it
  /// first in their destructor, before their SDKs go.
  void Uninstall();
  /// Called every frame before delivery with real time `now` (countdowns, flapping availability).
  virtual void Tick(double now) { (void)now; }
  /// Puts an in-game advertising service in place (nullptr: none) while installed.
  void SetInGameAds(InGameAdService* service);

 private:
  Engine& engine_;
  NotificationQueue queue_;
  Sdks::Set set_;
  bool installed_ = false;
};

}  // namespace rs
