/*
 * Checks how SdkEvent runs its handlers: in subscription order, while a handler changes the list,
 * and after a handler's owner is gone. Emit passes its arguments to the handlers directly, with no
 * queue or frame between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdk/SdkEvent.h"

namespace rs {
namespace {

TEST(SdkEventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
  SdkEvent<int> event;
  std::vector<int> seen;
  event.Subscribe([&](int v) { seen.push_back(v); });
  event.Subscribe([&](int v) { seen.push_back(v * 10); });
  event.Emit(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

TEST(SdkEventTest, HandlersMayUnsubscribeAndSubscribeWhileEmitting) {
  SdkEvent<> event;
  std::vector<std::string> seen;
  SubscriptionId second = 0;
  SubscriptionId self = 0;
  // The ids are captured by reference because they are assigned only after Subscribe returns.
  self = event.Subscribe([&] {
    seen.push_back("first");
    event.Unsubscribe(self);
    // The second handler is removed before its turn and must not run in this emit, while the one
    // added here waits for the next.
    event.Unsubscribe(second);
    event.Subscribe([&] { seen.push_back("added"); });
  });
  second = event.Subscribe([&] { seen.push_back("second"); });
  event.Emit();
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  event.Emit();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
  EXPECT_EQ(event.HandlerCount(), 1);
}

TEST(SdkEventTest, HandlerOfADestroyedOwnerNeverRuns) {
  SdkEvent<> event;
  int calls = 0;
  auto owner = std::make_unique<Object>();
  event.Subscribe([&] { ++calls; }, owner.get());
  event.Emit();
  // The handler is tied to this object's lifetime, so nobody has to unsubscribe it; after the next
  // emit it is no longer counted.
  owner.reset();
  event.Emit();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.HandlerCount(), 0);
}

}  // namespace
}  // namespace rs
