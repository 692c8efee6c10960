#pragma once
#include "platform/core/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rs {

class Component;
class Engine;
class SceneObject;
class Template;

/// The live scene: owns every object in it, runs their hooks in creation order and removes what
/// was destroyed at the end of the frame. Main thread only.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// A new, empty, active object at the top of the scene or under `parent`.
  SceneObject* CreateObject(std::string_view name, SceneObject* parent = nullptr);
  /// Copies a template into the scene under `parent` (local pose as stored); the copy's creation
  /// hooks run during the call when it is active.
  SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  /// Copies a live object (and its children) into the scene next to nothing: at the top level.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  /// Adds a tree made outside the scene (a clone) under `parent`.
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr,
                     bool keepWorldPose = false);
  /// Adds several trees at the top of the scene at once: every one is in the scene (and can be
  /// found by name) before the first creation hook runs. Used to load a scene file.
  void AdoptAll(std::vector<std::unique_ptr<SceneObject>>& trees);

  /// Destroys at the end of the current frame; OnDisable and OnDestroy run then. Handles read as
  /// none afterwards.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);

  /// The first object with this name that is active in the hierarchy, in creation order.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  /// The first active and enabled component of type T, in creation order.
  template <class T>
  T* FindComponent() const;

  /// The invisible root whose children are the top-level objects.
  SceneObject& Root() { return *root_; }
  size_t ObjectCount() const { return objectCount_; }

  // ---- frame phases, called by the Engine in frame order ----
  void RunBeforeFirstFrameHooks();
  void RunPhysicsStepHooks();
  void RunUpdateHooks();
  void RunLateUpdateHooks();
  void FlushDestroyed();

  /// Capacity hints, so that building a level does not reallocate the hook lists as it grows.
  void Reserve(size_t objects, size_t components);

 private:
  friend class SceneObject;
  friend class Component;

  void Register(SceneObject& object);
  void Register(Component& component);
  void OnHierarchyActivation(SceneObject& object);
  void SettleAndRunHooks(std::vector<SceneObject*>& preOrder);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void QueueStart(Component& component);
  void MarkDestroy(SceneObject& object);
  void TearDown(SceneObject& object);
  void Unregister(SceneObject& object);
  void Unregister(Component& component);
  static bool RunsFrameHook(const Component* c, uint8_t hook);
  std::vector<SceneObject*>& Scratch();

  std::unique_ptr<SceneObject> root_;
  std::vector<SceneObject*> objects_;        // creation order, nullptr for removed
  std::vector<Component*> components_;       // creation order, nullptr for removed
  std::vector<Component*> frameHookUsers_;   // the same with an every-frame or physics-step hook
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> startsRunning_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<std::vector<SceneObject*>> scratch_;
  int scratchDepth_ = 0;
  size_t objectCount_ = 0;
  bool listsHaveHoles_ = false;
  bool tearingDown_ = false;
};

}  // namespace rs

#include "platform/scene/SceneObject.h"

namespace rs {
template <class T>
T* Scene::FindComponent() const {
  for (Component* c : components_) {
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}
}  // namespace rs
