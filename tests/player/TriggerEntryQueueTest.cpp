/*
 * Queues trigger colliders with a row number and drains them in ascending row order, with equal
 * rows kept in order of arrival. A collider disabled while it waits is dropped at the drain
 * without reaching the callback.
 */
#include "player/TriggerEntryQueue.h"

#include "support/PhysicsFixture.h"

#include <string>
#include <vector>

namespace rs::test {
namespace {

using TriggerEntryQueueTest = PhysicsFixture;

TEST_F(TriggerEntryQueueTest, HandsOutByRowThenArrivalSkipsWhatLeftTheWorldAndKeepsItsRoom) {
  Collider* a = Box("a", Vec3{0}, Vec3{1}, true).GetComponent<Collider>();
  Collider* b = Box("b", Vec3{3, 0, 0}, Vec3{1}, true).GetComponent<Collider>();
  Collider* c = Box("c", Vec3{6, 0, 0}, Vec3{1}, true).GetComponent<Collider>();
  Collider* gone = Box("gone", Vec3{9, 0, 0}, Vec3{1}, true).GetComponent<Collider>();
  TriggerEntryQueue queue;
  ASSERT_TRUE(queue.Add(*a, 5));
  ASSERT_TRUE(queue.Add(*gone, 1));
  ASSERT_TRUE(queue.Add(*b, 2));
  ASSERT_TRUE(queue.Add(*c, 5));
  gone->SetEnabled(false);
  std::vector<std::string> order;
  queue.Drain([&](Collider& other) { order.push_back(other.Owner().Name()); });
  // Rows were added as 5, 1, 2, 5: the disabled row 1 is skipped, b has row 2, and a precedes c
  // within row 5.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(queue.Empty());

  // The same collider may be queued repeatedly, and each entry takes up room and is handed out.
  for (int i = 0; i < TriggerEntryQueue::kCapacity; ++i) ASSERT_TRUE(queue.Add(*a, 1));
  EXPECT_FALSE(queue.Add(*b, 1)) << "full: the caller acts at once";
  int handled = 0;
  queue.Drain([&](Collider&) { ++handled; });
  EXPECT_EQ(handled, TriggerEntryQueue::kCapacity);
  EXPECT_TRUE(queue.Add(*b, 1));
}

}  // namespace
}  // namespace rs::test
