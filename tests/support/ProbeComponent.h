/*
 * Appends "label:hook" entries to one list shared by every probe in the process, so the hook order
 * across several objects can be read from a single sequence. The list does not belong to a probe,
 * so a "destroy" entry can still be read once its object is gone. Nothing here empties it: entries
 * pile up until a test clears Log().
 */
#pragma once
// A component that logs every hook it receives, for checking hook order and lifetimes.
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <string>
#include <vector>

namespace rs::test {

class ProbeComponent : public Component {
  RS_COMPONENT(ProbeComponent)

 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  // logFrames is not described here, so a test sets it in code.
  static void Describe(Fields<ProbeComponent>& f) {
    f.Add("label", &ProbeComponent::label)
        .Add("count", &ProbeComponent::count)
        .Add("speed", &ProbeComponent::speed)
        .Add("target", &ProbeComponent::target)
        .Add("peer", &ProbeComponent::peer)
        .Add("targets", &ProbeComponent::targets);
  }

  std::string label = "probe";
  int count = 0;
  float speed = 1.0f;
  Ref<SceneObject> target;
  Ref<ProbeComponent> peer;
  std::vector<Ref<SceneObject>> targets;
  bool logFrames = false;

  void OnCreate() override { Record("create"); }
  void OnEnable() override { Record("enable"); }
  void OnBeforeFirstFrame() override { Record("start"); }
  void OnUpdate() override {
    if (logFrames) Record("update");
  }
  void OnLateUpdate() override {
    if (logFrames) Record("late");
  }
  void OnPhysicsStep() override {
    if (logFrames) Record("step");
  }
  void OnDisable() override { Record("disable"); }
  void OnDestroy() override { Record("destroy"); }

 private:
  // The label is read at the time of the hook: a probe with the default label logs "probe:create",
  // and one renamed later logs the new name from then on.
  void Record(const char* hook) { Log().push_back(label + ":" + hook); }
};

}  // namespace rs::test
