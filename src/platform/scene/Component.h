#pragma once
#include "platform/scene/Object.h"
#include "platform/scene/TypeInfo.h"

#include <memory>

namespace rs {

class SceneObject;
class Scene;
class Collider;
struct Collision;

/// A behaviour attached to a scene object. The engine calls its hooks; see docs/architecture.md for
/// when each one runs. A component copied by instantiation starts with the original's field values
/// and none of its run-time engine state. Main thread only.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  /// The scene object this component is attached to; valid for the component's whole life.
  SceneObject& Owner() const { return *owner_; }
  /// The scene the owner is in, or nullptr while it is part of a template.
  Scene* GetScene() const;

  bool Enabled() const { return enabled_; }
  /// Enabling runs OnEnable (and schedules the before-first-frame hook); disabling runs OnDisable.
  void SetEnabled(bool enabled);
  /// Enabled, not being destroyed, and the owner is active in the hierarchy of a scene.
  bool IsActiveAndEnabled() const;
  /// Destroy() was called on this component or its object; it goes at the end of the frame.
  bool IsBeingDestroyed() const { return destroyPending_; }

  virtual const TypeInfo& GetType() const = 0;
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  /// The hooks this component's type has its own body for (hooks::k...).
  uint8_t Hooks() const { return HooksOf(GetType(), typeid(*this)); }

  template <class T>
  T* GetComponent() const;

  // ---- hooks, called by the engine ----
  /// Once, when the owner first becomes active in a scene (fields are all set by then).
  virtual void OnCreate() {}
  /// Each time the component becomes active and enabled.
  virtual void OnEnable() {}
  /// Once, before the component's first every-frame or physics-step hook.
  virtual void OnBeforeFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEntry(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  /// False when this component's trigger entry and exit hooks do nothing for `other`, whatever
  /// state either is in: a trigger pair that no hook on either side hears is not tested. Asked
  /// once when the pair's bounds begin to overlap (and again after a trigger hook joins the
  /// scene), so the answer may rest on tags and component kinds, not on their state.
  virtual bool HearsTriggerOf(const Collider& other) const {
    (void)other;
    return true;
  }
  virtual void OnCollision(const Collision& collision) { (void)collision; }
  /// Each time the component stops being active and enabled, and when destroyed while active.
  virtual void OnDisable() {}
  /// Once, just before the component is deleted (only if OnCreate ran).
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
  uint8_t hooks_ = hooks::kAll;  // Hooks(), read when it joins a scene
  int sceneIndex_ = -1;
  int frameHookIndex_ = -1;  // in the scene's list of components with every-frame hooks
};

}  // namespace rs

// Component::GetComponent<T> is defined with SceneObject; every user of Component gets it.
#include "platform/scene/SceneObject.h"
