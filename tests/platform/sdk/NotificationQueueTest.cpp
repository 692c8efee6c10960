/*
 * Checks when and in what order the notification queue runs its callbacks. PostAt stores a
 * callback with a due time and returns a ticket for Cancel and IsQueued; Deliver runs what is due
 * at the time passed in, and DeliverAll ignores the time. No engine or clock takes part, so the
 * tests choose the times themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/NotificationQueue.h"

namespace rs {
namespace {

TEST(NotificationQueueTest, DeliversByDueTimeThenPostingOrderAndOnlyWhenDue) {
  NotificationQueue queue;
  std::vector<std::string> order;
  queue.PostAt(2.0, [&] { order.push_back("late"); });
  queue.PostAt(1.0, [&] { order.push_back("first"); });
  queue.PostAt(1.0, [&] { order.push_back("second"); });
  queue.Deliver(0.5);
  EXPECT_TRUE(order.empty());
  // The due time is inclusive: callbacks due at 1.0 run at exactly 1.0. Equal due times fall back
  // to posting order.
  queue.Deliver(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  queue.Deliver(5.0);
  EXPECT_EQ(order.back(), "late");
  EXPECT_EQ(queue.QueuedCount(), 0);
}

TEST(NotificationQueueTest, NotificationPostedWhileDeliveringWaitsForTheNextPass) {
  NotificationQueue queue;
  int followUps = 0;
  bool deliveringInside = false;
  queue.PostAt(0.0, [&] {
    deliveringInside = queue.Delivering();
    // Already due, yet it must wait for the next pass. Otherwise a callback that posts itself
    // again could keep one Deliver call going for ever.
    queue.PostAt(0.0, [&] { ++followUps; });
  });
  queue.Deliver(1.0);
  EXPECT_TRUE(deliveringInside);
  EXPECT_EQ(followUps, 0);
  EXPECT_FALSE(queue.Delivering());
  queue.Deliver(1.0);
  EXPECT_EQ(followUps, 1);
}

TEST(NotificationQueueTest, CancelledNotificationNeverRuns) {
  NotificationQueue queue;
  int runs = 0;
  const NotificationTicket kept = queue.PostAt(1.0, [&] { runs += 1; });
  // Adds 10 where the other adds 1, so the final sum tells which of the two ran.
  const NotificationTicket dropped = queue.PostAt(1.0, [&] { runs += 10; });
  EXPECT_TRUE(queue.Cancel(dropped));
  EXPECT_FALSE(queue.Cancel(dropped));
  EXPECT_TRUE(queue.IsQueued(kept));
  queue.DeliverAll();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(queue.IsQueued(kept));
}

TEST(NotificationQueueTest, DeliverAllIgnoresDueTimesButKeepsTheirOrder) {
  NotificationQueue queue;
  std::vector<int> order;
  queue.PostAt(100.0, [&] { order.push_back(2); });
  queue.PostAt(50.0, [&] { order.push_back(1); });
  queue.DeliverAll();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace rs
