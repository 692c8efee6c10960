#pragma once
#include <functional>
#include <string_view>

#include "platform/sdk/SdkEvent.h"

namespace rs {

/// An in-game advertising service that places ads on billboards inside the 3D scene. Optional:
/// the game ships without one, and Sdks::InGameAds() is then nullptr. Its notifications arrive on
/// the main thread in the frame loop. Main thread only.
class InGameAdService {
 public:
  virtual ~InGameAdService() = default;
  /// Offers the billboard `slot` to the service: `onShown` runs when an ad appears on it,
  /// `onHidden` when it goes. With an `owner` (the billboard component) neither runs once the
  /// owner is destroyed. Returns the id to detach with.
  virtual SubscriptionId AttachBillboard(std::string_view slot, std::function<void()> onShown,
                                         std::function<void()> onHidden, const Object* owner = nullptr) = 0;
  /// Withdraws a billboard; unknown ids are ignored.
  virtual void DetachBillboard(SubscriptionId id) = 0;
};

}  // namespace rs
