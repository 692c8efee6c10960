#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rs {

/// A component type that is final and declares its own GetType (RS_COMPONENT).
template <class T>
concept KnownByTypeRecord =
    std::is_final_v<T> && std::is_same_v<decltype(&T::GetType), const TypeInfo& (T::*)() const>;

class Scene;

/// A node of the scene graph: name, tag, active flag, transform, ordered children and components.
/// Owned by its parent (or by a Template). Positions are in world units, angles in degrees.
/// Refer to it across frames with Ref<SceneObject>, which reads as none once it is destroyed.
class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and all its ancestors, and part of a scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Asks the memory for the flag above, for a loop that reads it of many objects soon.
  void PrefetchActiveInHierarchy() const { __builtin_prefetch(&activeInHierarchy_); }
  /// Runs the creation, enable and disable hooks of every component whose state changes.
  void SetActive(bool active);
  bool IsBeingDestroyed() const { return destroyPending_; }

  /// The scene, or nullptr for an object of a template.
  Scene* GetScene() const { return scene_; }

  // ---- hierarchy ----
  /// The parent, or nullptr at the top of the scene (or at a template's root).
  SceneObject* Parent() const;
  /// Moves this object under `parent` (nullptr: the top of the scene), last among its children.
  /// Keeps the world pose unless `keepWorldPose` is false.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  size_t ChildCount() const { return children_.size(); }
  /// Makes room for this many children, so that adding them later allocates nothing.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  SceneObject* Child(size_t index) const { return children_[index].get(); }
  /// A descendant by a relative path of names, "a/b/c"; nullptr if there is none.
  SceneObject* FindChild(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const SceneObject& ancestor) const;
  /// "/Root/child/grandchild", for messages.
  std::string Path() const;

  // ---- transform ----
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
  /// World scale, ignoring the skew that rotated, unevenly scaled parents would give.
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * math::kForward; }
  Vec3 Right() const { return Rotation() * math::kRight; }
  Vec3 Up() const { return Rotation() * math::kUp; }
  /// Turns the object so that its forward axis points along `direction` (with world up).
  void SetForward(const Vec3& direction) { SetRotation(math::LookRotation(direction, math::kUp)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = math::kUp);
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  /// Turns by Euler angles about the object's own axes.
  void RotateLocal(const Vec3& degrees) { SetLocalRotation(localRotation_ * math::Euler(degrees)); }

  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const;

  /// Changes whenever the world pose of this object changes (its own or an ancestor's).
  uint32_t PoseVersion() const {
    if (poseQuiet_) Disturb();
    return poseVersion_;
  }
  /// For the system that mirrors poses elsewhere (the physics world), so that it need not look at
  /// every object every step: once watched, each change of this object's world pose lists it (once
  /// until taken) for TakeWatchedPoseChanges. Watches nest: each WatchPose needs an UnwatchPose.
  void WatchPose() {
    ++poseWatchers_;
    Disturb();
  }
  void UnwatchPose() {
    if (poseWatchers_ > 0) --poseWatchers_;
  }
  /// Swaps the watched objects whose pose changed since the last call, in order of change, into
  /// `out` (its old contents go). Objects deleted meanwhile are not in it. Main thread only.
  static void TakeWatchedPoseChanges(std::vector<SceneObject*>& out);
  /// Counts components with trigger hooks added to objects already in a scene, so that the
  /// physics world knows when to look again at pairs it left out because nobody could hear them.
  static uint32_t TriggerListenersAdded();

  // ---- components ----
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
  }
  /// Attaches `component`; on an active object in a scene its creation and enable hooks run now.
  Component* AddComponent(std::unique_ptr<Component> component);
  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t index) const { return components_[index].get(); }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    if constexpr (KnownByTypeRecord<T>) {
      // A final type that names itself has one type record, and nothing else reports it: a look
      // at each component's record replaces the walk of a dynamic_cast.
      const TypeInfo* type = &TypeOf<T>();
      for (const auto& c : components_) {
        if (&c->GetType() == type) return static_cast<T*>(c.get());
      }
    } else {
      for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
    }
    return nullptr;
  }
  /// This object's component of type T, else the nearest ancestor's.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  /// The first component of type T on this object or a descendant (depth first, in child order).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  /// Removes and deletes a component at once. For objects outside a scene (templates, fresh
  /// copies); in a scene use Scene::Destroy, which waits for the end of the frame.
  void RemoveComponentNow(Component* component);
  /// Hangs a tree that belongs to no scene under `parent` (building templates and copies).
  void SetParentOfDetached(SceneObject* parent, std::unique_ptr<SceneObject> self);

 private:
  friend class Scene;
  friend class Template;
  friend std::unique_ptr<SceneObject> CloneTree(const SceneObject& source);

  /// `turned`: the local rotation or the parent changed, so world rotations below need computing.
  void MarkPoseDirty(bool turned = true);
  void UpdateWorld() const;
  void UpdateWorldRotation() const;
  void Disturb() const;
  void SetSceneRecursive(Scene* scene);
  void RefreshActiveInHierarchy();
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
  void AttachChild(std::unique_ptr<SceneObject> child, int index = -1);

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int sceneIndex_ = -1;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable bool worldDirty_ = true;     // the matrix, rotation and scale need computing
  mutable bool rotationDirty_ = true;  // the rotation does (it may be fresher than the matrix)
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 lossyScale_{1.0f};
  // The inverse of localToWorld_, made when first asked for after the matrix changed: every child
  // placed in world space asks for its parent's, and most parents do not move between asks.
  mutable Mat4 worldToLocal_{1.0f};
  mutable bool inverseStale_ = true;
  uint32_t poseVersion_ = 0;
  uint16_t poseWatchers_ = 0;
  bool poseListed_ = false;  // in the list of watched pose changes
  // Marked dirty whole, and nothing in the subtree looked at since (see MarkPoseDirty). Every
  // descendant of a quiet object is quiet too.
  mutable bool poseQuiet_ = false;
};

/// Deep-copies a tree. References between objects and components inside the tree point to the
/// copies; references to anything outside keep pointing there. The copy belongs to no scene.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& source);

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace rs
