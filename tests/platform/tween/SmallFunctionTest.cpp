/*
 * Checks a callable wrapper that owns its captures: moving it hands them over, assigning to it
 * destroys the old ones, and calling it while empty gives a default result.
 */
#include "platform/tween/SmallFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rs {
namespace {

// Counts living instances, copies included. Declaring a copy constructor leaves no implicit move,
// so moves copy and the count stays balanced.
struct Counted {
  int* alive;
  explicit Counted(int* counter) : alive(counter) { ++*alive; }
  Counted(const Counted& o) : alive(o.alive) { ++*alive; }
  ~Counted() { --*alive; }
};

TEST(SmallFunctionTest, CapturesLiveExactlyAsLongAsTheFunctionHoldingThem) {
  int alive = 0;
  {
    SmallFunction<int(int)> f = [c = Counted(&alive)](int x) { return x * 2 + (c.alive != nullptr); };
    EXPECT_EQ(alive, 1);
    SmallFunction<int(int)> g = std::move(f);
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(f);
    // 20 * 2 + 1: the extra 1 comes from the capture, which survived the move.
    EXPECT_EQ(g(20), 41);
    g = SmallFunction<int(int)>([](int x) { return x; });
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(g(3), 3);
  }
  EXPECT_EQ(alive, 0);
}

TEST(SmallFunctionTest, MoveOnlyCapturesAndEmptyCalls) {
  auto owned = std::make_unique<std::string>("kept");
  SmallFunction<std::string()> f = [p = std::move(owned)] { return *p; };
  EXPECT_EQ(f(), "kept");
  SmallFunction<std::string()> empty;
  EXPECT_EQ(empty(), "");
  SmallFunction<void()> nothing = nullptr;
  nothing();  // does nothing
}

}  // namespace
}  // namespace rs
