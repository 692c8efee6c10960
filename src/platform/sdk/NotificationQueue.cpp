/*
 * Holds posted actions in an unsorted vector and runs the due ones in passes on the thread that
 * built the queue. Tickets only grow, so they serve as cancel handles, as the tie-break between
 * equal due times and as the boundary of a pass. Both delivery methods share RunPass, which
 * refuses to nest.
 */
#include "platform/sdk/NotificationQueue.h"

#include "platform/core/Log.h"
#include "platform/scene/Time.h"

namespace rs {

NotificationQueue::NotificationQueue() : mainThread_(std::this_thread::get_id()) { entries_.reserve(32); }

NotificationTicket NotificationQueue::PostAt(double dueTime, Action action) {
  RS_CHECK(OnMainThread(), return 0, "SDK notifications must be posted on the main thread");
  const NotificationTicket ticket = ++lastTicket_;
  entries_.push_back(Entry{dueTime, ticket, std::move(action)});
  return ticket;
}

NotificationTicket NotificationQueue::PostAfter(double delaySeconds, Action action) {
  // A negative delay counts as zero, yet an action posted from a running notification still waits
  // for the next pass.
  return PostAt(Time::RealtimeSinceStartup() + (delaySeconds > 0.0 ? delaySeconds : 0.0), std::move(action));
}

bool NotificationQueue::Cancel(NotificationTicket ticket) {
  return std::erase_if(entries_, [ticket](const Entry& e) { return e.ticket == ticket; }) > 0;
}

bool NotificationQueue::IsQueued(NotificationTicket ticket) const {
  return std::any_of(entries_.begin(), entries_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
}

void NotificationQueue::Deliver(double now) { RunPass(now, false); }

void NotificationQueue::DeliverAll() { RunPass(0.0, true); }

void NotificationQueue::RunPass(double now, bool ignoreDueTime) {
  RS_CHECK(OnMainThread(), return, "SDK notifications are delivered on the main thread only");
  RS_CHECK(!delivering_, return, "SDK notifications delivered from inside a notification");
  delivering_ = true;
  // If this is 5 and an action posts ticket 6, the scan skips 6 even when it is due, so
  // self-reposting actions cannot loop forever.
  const NotificationTicket lastBeforePass = lastTicket_;
  for (;;) {
    // The earliest due entry, ties broken by posting order; a handful are queued at most, so a
    // scan beats keeping a heap in order.
    auto next = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->ticket > lastBeforePass || (!ignoreDueTime && it->due > now)) continue;
      if (next == entries_.end() || it->due < next->due || (it->due == next->due && it->ticket < next->ticket)) {
        next = it;
      }
    }
    if (next == entries_.end()) break;
    // The action leaves the vector before it runs, because it may post or cancel and so move or
    // erase entries.
    Action action = std::move(next->action);
    entries_.erase(next);
    action();
  }
  delivering_ = false;
}

}  // namespace rs
