/*
 * Ties an SDK set's place in Sdks to a frame system, adding both and removing both together, with
 * installed_ making repeated removal harmless.
 */
#include "platform/sdk/InstalledSdks.h"

#include "platform/core/Log.h"

namespace rs {

InstalledSdks::InstalledSdks(Engine& engine) : engine_(engine) {}

InstalledSdks::~InstalledSdks() { Uninstall(); }

void InstalledSdks::Install(const Sdks::Set& set) {
  RS_CHECK(!Sdks::Installed(), (void)0, "SDKs installed twice; the second set replaces the first");
  set_ = set;
  Sdks::Install(set_);
  engine_.AddSystem(this);
  installed_ = true;
}

void InstalledSdks::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  Sdks::Install(Sdks::Set{});
  engine_.RemoveSystem(this);
}

// Before installation this only stores the pointer, and a later Install overwrites it with its own
// set.
void InstalledSdks::SetInGameAds(InGameAdService* service) {
  set_.inGameAds = service;
  if (installed_) Sdks::Install(set_);
}

void InstalledSdks::DeliverNotifications(Engine&) {
  const double now = Time::RealtimeSinceStartup();
  // Ticking first lets a notification posted here and already due run this frame.
  Tick(now);
  queue_.Deliver(now);
}

}  // namespace rs
