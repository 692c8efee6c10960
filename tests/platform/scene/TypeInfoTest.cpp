#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace rs::test {
namespace {

class Quiet : public Component {
  RS_COMPONENT(Quiet)
};

class Busy : public Component {
  RS_COMPONENT(Busy)
 public:
  void OnUpdate() override {}
  void OnPhysicsStep() override {}
};

class HearsEntries : public Component {
  RS_COMPONENT(HearsEntries)
 public:
  void OnTriggerEntry(Collider&) override {}
};

class HearsExits : public Component {
  RS_COMPONENT(HearsExits)
 public:
  void OnTriggerExit(Collider&) override {}
};

// Inherits its hook from a listening base without declaring one itself.
class InheritsHook : public HearsEntries {
  RS_COMPONENT(InheritsHook)
};

// A subclass that does not name itself: it reports its base's type, so nothing is known of it.
class Unnamed : public Quiet {
 public:
  void OnLateUpdate() override {}
};

TEST(TypeInfoTest, ComponentsKnowWhichHooksTheirTypeHasABodyFor) {
  struct Case {
    const char* name;
    std::unique_ptr<Component> component;
    uint8_t hooks;
  };
  Case cases[] = {
      {"Quiet", std::make_unique<Quiet>(), 0},
      {"Busy", std::make_unique<Busy>(), hooks::kUpdate | hooks::kPhysicsStep},
      {"HearsEntries", std::make_unique<HearsEntries>(), hooks::kTrigger},
      {"HearsExits", std::make_unique<HearsExits>(), hooks::kTrigger},
      {"InheritsHook", std::make_unique<InheritsHook>(), hooks::kTrigger},
      {"Unnamed", std::make_unique<Unnamed>(), hooks::kAll},
  };
  for (const Case& c : cases) EXPECT_EQ(c.component->Hooks(), c.hooks) << c.name;
}

}  // namespace
}  // namespace rs::test
