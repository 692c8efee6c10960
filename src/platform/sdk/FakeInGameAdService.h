#pragma once
#include <string>
#include <vector>

#include "platform/sdk/InGameAdService.h"
#include "platform/sdk/NotificationQueue.h"

namespace rs {

/// An in-game advertising service for tests of billboards: ads are shown and hidden on command,
/// and the billboards hear of it in the next delivery pass.
class FakeInGameAdService : public InGameAdService {
 public:
  /// `queue` must outlive this object.
  explicit FakeInGameAdService(NotificationQueue& queue) : queue_(queue) {}

  /// See InGameAdService; the handlers run in the delivery pass after ShowAd or HideAd.
  SubscriptionId AttachBillboard(std::string_view slot, std::function<void()> onShown, std::function<void()> onHidden,
                                 const Object* owner = nullptr) override;
  void DetachBillboard(SubscriptionId id) override;

  /// Puts an ad on (or takes it off) every billboard attached under `slot`.
  void ShowAd(std::string_view slot);
  void HideAd(std::string_view slot);
  /// Billboards attached and not detached (owners still alive).
  int BillboardCount() const;

 private:
  struct Billboard {
    SubscriptionId id;
    std::string slot;
    std::function<void()> onShown;
    std::function<void()> onHidden;
    ObjectId owner;
    bool guarded;
  };
  void Notify(std::string_view slot, bool shown);

  NotificationQueue& queue_;
  std::vector<Billboard> billboards_;
  SubscriptionId lastId_ = 0;
};

}  // namespace rs
