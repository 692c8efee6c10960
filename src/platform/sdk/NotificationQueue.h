#pragma once
#include "platform/tween/SmallFunction.h"

#include <cstdint>
#include <thread>
#include <vector>

namespace rs {

/// Identifies one queued notification; 0 is never handed out.
using NotificationTicket = uint64_t;

/// The SDKs' notifications waiting for the frame loop. An SDK call that causes a notification
/// posts it here; the installed SDK system delivers it in EngineSystem::DeliverNotifications, on
/// the main thread, never inside the call that caused it. Due times are real seconds since
/// start-up (Time::RealtimeSinceStartup()), so notifications arrive while the time scale is 0.
/// Notifications due in the same pass run in due-time order, then in the order they were posted.
/// Main thread only.
class NotificationQueue {
 public:
  /// A notification: runs its handlers when delivered. Kept in place, so posting one in play
  /// allocates nothing; it captures what it needs by value (a callback, a short record).
  using Action = SmallFunction<void(), 96>;

  /// An empty queue that belongs to the calling (main) thread.
  NotificationQueue();

  /// Queues `action` for the first delivery pass at or after real time `dueTime` (seconds).
  NotificationTicket PostAt(double dueTime, Action action);
  /// Queues `action` `delaySeconds` of real time from now (0: the next delivery pass).
  NotificationTicket PostAfter(double delaySeconds, Action action);
  /// Drops a queued notification; false when it already ran or was never queued.
  bool Cancel(NotificationTicket ticket);
  /// True while the notification waits for delivery.
  bool IsQueued(NotificationTicket ticket) const;
  /// Notifications not yet delivered.
  int QueuedCount() const { return static_cast<int>(entries_.size()); }

  /// Runs every notification due at `now` that was queued before this pass began; those posted
  /// by a running notification wait for the next pass.
  void Deliver(double now);
  /// Runs every queued notification whatever its due time, in due order (tests: "let time pass").
  void DeliverAll();

  /// True while a notification is running.
  bool Delivering() const { return delivering_; }
  /// True on the thread that made the queue (the main thread).
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  struct Entry {
    double due;
    NotificationTicket ticket;
    Action action;
  };

  void RunPass(double now, bool ignoreDueTime);

  std::vector<Entry> entries_;
  NotificationTicket lastTicket_ = 0;
  bool delivering_ = false;
  std::thread::id mainThread_;
};

}  // namespace rs
