#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace rs {

/// Identifies one handler added to an SdkEvent; 0 is never handed out.
using SubscriptionId = uint32_t;

/// A notification an SDK delivers to any number of handlers, in the order they subscribed.
/// The SDKs emit only from the frame loop (EngineSystem::DeliverNotifications), on the main thread.
/// Handlers may subscribe or unsubscribe (themselves or others) while it is being emitted: a
/// handler added during an emit first runs on the next one; one removed is not called again.
template <class... Args>
class SdkEvent {
 public:
  /// Called with the notification's arguments, on the main thread.
  using Handler = std::function<void(Args...)>;

  /// An event without handlers.
  SdkEvent() { handlers_.reserve(4); }

  /// Adds `handler`. With an `owner` (a component, typically the subscriber itself) the handler
  /// is dropped once the owner is destroyed, so it never runs on a freed object.
  SubscriptionId Subscribe(Handler handler, const Object* owner = nullptr) {
    const SubscriptionId id = ++lastId_;
    handlers_.push_back(Entry{id, std::move(handler), owner != nullptr ? owner->Id() : ObjectId{}, owner != nullptr});
    return id;
  }

  /// Removes the handler with this id; unknown ids are ignored.
  void Unsubscribe(SubscriptionId id) {
    for (Entry& e : handlers_) {
      if (e.id == id) e.id = 0;
    }
    if (emitDepth_ == 0) Compact();
  }

  /// Handlers that are still subscribed and whose owner (if any) is alive.
  int HandlerCount() const {
    int n = 0;
    for (const Entry& e : handlers_) n += Live(e) ? 1 : 0;
    return n;
  }

  /// Calls every live handler. Only the SDK implementations call this.
  void Emit(Args... args) {
    ++emitDepth_;
    // Handlers added meanwhile land past `count`; they wait for the next emit.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!Live(handlers_[i])) continue;
      // A copy: the handler may unsubscribe itself, and push_back may move the vector.
      Handler handler = handlers_[i].handler;
      handler(args...);
    }
    --emitDepth_;
    if (emitDepth_ == 0) Compact();
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
    ObjectId owner;
    bool guarded;
  };

  static bool Live(const Entry& e) { return e.id != 0 && (!e.guarded || Object::IsAlive(e.owner)); }

  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !Live(e); });
  }

  std::vector<Entry> handlers_;
  SubscriptionId lastId_ = 0;
  int emitDepth_ = 0;
};

}  // namespace rs
