/*
 * Keeps a list of attached billboards and tells those of a slot when an ad appears or goes. ShowAd
 * and HideAd only post to the queue; the billboards are looked up when the posted function runs,
 * so one attached in between is notified too.
 */
#include "platform/sdk/FakeInGameAdService.h"

#include <algorithm>

namespace rs {

SubscriptionId FakeInGameAdService::AttachBillboard(std::string_view slot, std::function<void()> onShown,
                                                    std::function<void()> onHidden, const Object* owner) {
  // Incremented before use, so ids start at 1 and 0 is never handed out.
  const SubscriptionId id = ++lastId_;
  // The owner is kept as an id, not a pointer, so it can be tested after the object is gone. The
  // guarded flag tells "no owner given" from "owner dead".
  billboards_.push_back(Billboard{id, std::string(slot), std::move(onShown), std::move(onHidden),
                                  owner != nullptr ? owner->Id() : ObjectId{}, owner != nullptr});
  return id;
}

void FakeInGameAdService::DetachBillboard(SubscriptionId id) {
  std::erase_if(billboards_, [id](const Billboard& b) { return b.id == id; });
}

void FakeInGameAdService::ShowAd(std::string_view slot) { Notify(slot, true); }
void FakeInGameAdService::HideAd(std::string_view slot) { Notify(slot, false); }

int FakeInGameAdService::BillboardCount() const {
  return static_cast<int>(std::count_if(billboards_.begin(), billboards_.end(),
                                        [](const Billboard& b) { return !b.guarded || Object::IsAlive(b.owner); }));
}

void FakeInGameAdService::Notify(std::string_view slot, bool shown) {
  // The slot is copied into the function, since the caller's view may be gone by the time it runs.
  queue_.PostAfter(0.0, [this, slot = std::string(slot), shown] {
    // By id, not by index: a handler may detach billboards while this runs.
    std::vector<SubscriptionId> ids;
    for (const Billboard& b : billboards_) {
      if (b.slot == slot) ids.push_back(b.id);
    }
    for (SubscriptionId id : ids) {
      auto it = std::find_if(billboards_.begin(), billboards_.end(), [id](const Billboard& b) { return b.id == id; });
      if (it == billboards_.end() || (it->guarded && !Object::IsAlive(it->owner))) continue;
      // Called through a copy: a handler that detaches its own billboard would otherwise destroy
      // the function while it is running.
      const std::function<void()> handler = shown ? it->onShown : it->onHidden;
      if (handler) handler();
    }
  });
}

}  // namespace rs
