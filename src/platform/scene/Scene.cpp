/*
 * Carries objects and components through their life in a scene. A tree made outside is registered,
 * hung under a parent and then activated, which runs OnCreate and OnEnable at once and queues
 * OnBeforeFirstFrame for the next start phase; the frame loops call a component only after that.
 * Destroying just marks and queues, and FlushDestroyed later runs the closing hooks, empties the
 * list slots, deletes and compacts. The lists hold plain pointers while the tree below root_ owns
 * the objects, so a running scene unregisters a thing before deleting it.
 */
#include "platform/scene/Scene.h"

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

#include <algorithm>

namespace rs {

Scene::Scene() : root_(std::make_unique<SceneObject>("<scene>")) {
  root_->scene_ = this;
  // Settling takes each object's flag from its parent, so without this seed no top-level object
  // could become active. The root itself is not registered, which keeps it out of searches and of
  // ObjectCount.
  root_->activeInHierarchy_ = true;
  scratch_.resize(8);
}

Scene::~Scene() {
  // Makes ActivateComponent return at once, so a closing hook that switches something on starts no
  // new OnCreate or OnEnable.
  tearingDown_ = true;
  // Hooks run for what is still alive, last created first, so that later objects let go of
  // earlier ones before those go.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
    Component* c = *it;
    if (c != nullptr && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
    Component* c = *it;
    // A component whose object was never active had no OnCreate, so it gets no OnDestroy either.
    if (c != nullptr && c->created_) c->OnDestroy();
  }
  root_.reset();
}

void Scene::Reserve(size_t objects, size_t components) {
  objects_.reserve(objects);
  components_.reserve(components);
  frameHookUsers_.reserve(components);
  pendingStarts_.reserve(components);
  startsRunning_.reserve(components);
  destroyObjects_.reserve(objects);
  destroyComponents_.reserve(components);
  // Only the outermost subtree walk gets this room; the lists of nested walks grow with use.
  scratch_.front().reserve(objects);
}

SceneObject* Scene::CreateObject(std::string_view name, SceneObject* parent) {
  return Adopt(std::make_unique<SceneObject>(std::string(name)), parent);
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent, bool keepWorldPose) {
  SceneObject* target = parent != nullptr ? parent : root_.get();
  RS_CHECK(target->scene_ == this, return nullptr, "Adopt under an object of another scene");
  SceneObject* raw = tree.get();
  // The tree has no parent yet, so its local pose is its world pose. It has to be read before
  // attaching changes what the local values mean.
  const Vec3 worldPosition = raw->LocalPosition();
  const Quat worldRotation = raw->LocalRotation();
  raw->SetSceneRecursive(this);
  target->AttachChild(std::move(tree));
  // Position and rotation are converted into the new parent's space: under an unturned, unscaled
  // parent at (10,0,0), a wanted (12,0,0) becomes local (2,0,0). The scale stays local.
  if (keepWorldPose) {
    raw->SetPosition(worldPosition);
    raw->SetRotation(worldRotation);
  }
  raw->MarkPoseDirty();
  // Comes last because it can run hooks, which then find the object registered, attached and
  // placed.
  OnHierarchyActivation(*raw);
  return raw;
}

SceneObject* Scene::Instantiate(const Template& source, SceneObject* parent) {
  return Adopt(CloneTree(source.Root()), parent);
}

SceneObject* Scene::Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  std::unique_ptr<SceneObject> copy = CloneTree(source.Root());
  // The wanted world pose goes into the local fields of the loose copy, where Adopt with
  // keepWorldPose reads it as a world pose.
  copy->SetLocalPosition(position);
  copy->SetLocalRotation(rotation);
  return Adopt(std::move(copy), parent, true);
}

SceneObject* Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  std::unique_ptr<SceneObject> copy = CloneTree(original);
  // A copy of a live object starts where the original is in the world.
  copy->SetLocalPosition(original.Position());
  copy->SetLocalRotation(original.Rotation());
  copy->SetLocalScale(original.LossyScale());
  return Adopt(std::move(copy), parent, true);
}

void Scene::Register(SceneObject& object) {
  // The index is the object's own slot in objects_, so Unregister can empty it without a search.
  object.sceneIndex_ = static_cast<int>(objects_.size());
  objects_.push_back(&object);
  ++objectCount_;
}

void Scene::Register(Component& component) {
  component.sceneIndex_ = static_cast<int>(components_.size());
  components_.push_back(&component);
  // Read once and stored; the frame loops test these bits instead of asking the component again.
  component.hooks_ = component.Hooks();
  if ((component.hooks_ & hooks::kEveryFrame) != 0) {
    component.frameHookIndex_ = static_cast<int>(frameHookUsers_.size());
    frameHookUsers_.push_back(&component);
  }
}

std::vector<SceneObject*>& Scene::Scratch() {
  if (scratchDepth_ >= static_cast<int>(scratch_.size())) scratch_.resize(scratch_.size() * 2);
  std::vector<SceneObject*>& v = scratch_[scratchDepth_];
  v.clear();
  return v;
}

namespace {
void CollectPreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectPreOrder(*object.Child(i), out);
}
}  // namespace

void Scene::OnHierarchyActivation(SceneObject& object) {
  std::vector<SceneObject*>& subtree = Scratch();
  ++scratchDepth_;
  CollectPreOrder(object, subtree);
  SettleAndRunHooks(subtree);
  --scratchDepth_;
}

void Scene::SettleAndRunHooks(std::vector<SceneObject*>& preOrder) {
  // Settle every flag first, then run hooks, so a hook sees a consistent hierarchy.
  for (SceneObject* o : preOrder) {
    // Reads the parent's freshly settled flag, so preOrder must list parents before children. With
    // A on, its child B off and B's child C on, the flags come out as true, false, false.
    const bool parentActive = o->parent_ != nullptr && o->parent_->activeInHierarchy_;
    o->activeInHierarchy_ = o->activeSelf_ && parentActive && !o->destroyPending_;
  }
  for (size_t k = 0; k < preOrder.size(); ++k) {
    SceneObject* o = preOrder[k];
    // Counted afresh on each turn, because a hook may attach components to this object.
    // AddComponent has then activated the newcomer already, and the visit here finds its flags set
    // and does nothing.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Read again for each component, since an earlier hook may have switched the object off
      // through a nested settle.
      if (o->activeInHierarchy_) {
        ActivateComponent(c);
      } else {
        DeactivateComponent(c);
      }
    }
  }
}

void Scene::AdoptAll(std::vector<std::unique_ptr<SceneObject>>& trees) {
  std::vector<SceneObject*> preOrder;
  for (auto& tree : trees) {
    SceneObject* raw = tree.get();
    raw->SetSceneRecursive(this);
    root_->AttachChild(std::move(tree));
    raw->MarkPoseDirty();
    CollectPreOrder(*raw, preOrder);
  }
  trees.clear();
  // The trees were collected one after another, so each parent still comes before its children, as
  // settling needs.
  SettleAndRunHooks(preOrder);
}

// Brings a component forward as far as its state allows. Calling it again on one that is already
// enabled changes nothing.
void Scene::ActivateComponent(Component& c) {
  if (tearingDown_ || c.destroyPending_ || !c.owner_->activeInHierarchy_) return;
  // Depends on the object being active, not on enabled_: a disabled component on an active object
  // still gets OnCreate, once in its life.
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  // Tested afresh because OnCreate may have disabled or destroyed the component, or switched its
  // object off.
  if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_ && !c.destroyPending_) {
    // Set before the hook, so that an OnEnable which disables its own component gets a matching
    // OnDisable.
    c.enabledCalled_ = true;
    c.OnEnable();
    QueueStart(c);
  }
}

void Scene::DeactivateComponent(Component& c) {
  if (!c.enabledCalled_) return;
  // Cleared first, so that an OnDisable which leads back here does not run twice.
  c.enabledCalled_ = false;
  c.OnDisable();
}

void Scene::QueueStart(Component& c) {
  // OnBeforeFirstFrame runs once in a lifetime, so enabling again after it queues nothing, and a
  // component already waiting is not listed twice.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(&c);
}

void Scene::Destroy(SceneObject* object) {
  if (object == nullptr || object->destroyPending_ || object->scene_ != this) return;
  // Marks the whole subtree but queues only its top. A later Destroy on a marked descendant or its
  // component returns early.
  MarkDestroy(*object);
  destroyObjects_.push_back(object);
}

void Scene::MarkDestroy(SceneObject& object) {
  object.destroyPending_ = true;
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (auto& child : object.children_) MarkDestroy(*child);
}

void Scene::Destroy(Component* component) {
  if (component == nullptr || component->destroyPending_ || component->GetScene() != this) return;
  component->destroyPending_ = true;
  destroyComponents_.push_back(component);
}

void Scene::RunBeforeFirstFrameHooks() {
  // Components activated by the hooks below go into the other list and wait for the next call, so
  // the list being walked does not grow.
  startsRunning_.swap(pendingStarts_);
  for (Component* c : startsRunning_) {
    if (c == nullptr) continue;
    // Cleared even when the hook is skipped: a component that is disabled at this moment can then
    // queue again when it is next enabled.
    c->startQueued_ = false;
    if (!c->started_ && c->enabledCalled_ && !c->destroyPending_) {
      c->started_ = true;
      c->OnBeforeFirstFrame();
    }
  }
  startsRunning_.clear();
}

// Only components whose type has a body for the hook are called: the others would do nothing.
// The list keeps creation order, so the hooks run in the same order as over every component.
bool Scene::RunsFrameHook(const Component* c, uint8_t hook) {
  return c != nullptr && (c->hooks_ & hook) != 0 && c->started_ && c->enabledCalled_ && !c->destroyPending_;
}

void Scene::RunPhysicsStepHooks() {
  // Goes by index because a hook may add components and so grow the list. A newcomer reached in
  // the same pass is skipped, as started_ is still false. The two loops below rely on the same.
  for (size_t i = 0; i < frameHookUsers_.size(); ++i) {
    Component* c = frameHookUsers_[i];
    if (RunsFrameHook(c, hooks::kPhysicsStep)) c->OnPhysicsStep();
  }
}

void Scene::RunUpdateHooks() {
  for (size_t i = 0; i < frameHookUsers_.size(); ++i) {
    Component* c = frameHookUsers_[i];
    if (RunsFrameHook(c, hooks::kUpdate)) c->OnUpdate();
  }
}

void Scene::RunLateUpdateHooks() {
  for (size_t i = 0; i < frameHookUsers_.size(); ++i) {
    Component* c = frameHookUsers_[i];
    if (RunsFrameHook(c, hooks::kLateUpdate)) c->OnLateUpdate();
  }
}

void Scene::Unregister(Component& c) {
  // Leaves a hole instead of erasing, so the indices stored in all other components stay right
  // until FlushDestroyed compacts.
  if (c.sceneIndex_ >= 0) components_[c.sceneIndex_] = nullptr;
  if (c.frameHookIndex_ >= 0) frameHookUsers_[c.frameHookIndex_] = nullptr;
  c.sceneIndex_ = -1;
  c.frameHookIndex_ = -1;
  if (c.startQueued_) {
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(startsRunning_.begin(), startsRunning_.end(), &c, static_cast<Component*>(nullptr));
  }
  listsHaveHoles_ = true;
}

void Scene::Unregister(SceneObject& o) {
  if (o.sceneIndex_ >= 0) objects_[o.sceneIndex_] = nullptr;
  o.sceneIndex_ = -1;
  --objectCount_;
  listsHaveHoles_ = true;
}

void Scene::TearDown(SceneObject& object) {
  std::vector<SceneObject*>& subtree = Scratch();
  ++scratchDepth_;
  CollectPreOrder(object, subtree);
  // The flags go down for the whole subtree before the first OnDisable, so no hook sees a
  // half-active tree.
  for (SceneObject* o : subtree) o->activeInHierarchy_ = false;
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) DeactivateComponent(*c);
  }
  // A separate pass, so every component of the subtree has been disabled before the first
  // OnDestroy runs.
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->created_) c->OnDestroy();
    }
  }
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) Unregister(*c);
    Unregister(*o);
  }
  --scratchDepth_;
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    while (!destroyComponents_.empty()) {
      Component* c = destroyComponents_.back();
      // Taken off before the hooks run, since OnDestroy may push further entries onto this same
      // list.
      destroyComponents_.pop_back();
      if (c->sceneIndex_ < 0) continue;  // went with its object
      DeactivateComponent(*c);
      if (c->created_) c->OnDestroy();
      Unregister(*c);
      SceneObject& owner = *c->owner_;
      // Erasing the owning pointer deletes the component, so this has to follow Unregister.
      std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    }
    if (!destroyObjects_.empty()) {
      SceneObject* o = destroyObjects_.back();
      // The last queued goes first. If a child was destroyed and then its parent, the queue is
      // [child, parent]: the parent is torn down, which unregisters the child, and the child's
      // entry is dropped below.
      destroyObjects_.pop_back();
      // An object whose ancestor is also queued goes with it; an ancestor deleted first would
      // have taken it already, so check that it is still registered.
      if (o->sceneIndex_ < 0) continue;
      TearDown(*o);
      // Its queued descendants are unregistered now; drop them from the queue before deleting.
      std::erase_if(destroyObjects_, [](SceneObject* q) { return q->sceneIndex_ < 0; });
      std::erase_if(destroyComponents_, [](Component* q) { return q->sceneIndex_ < 0; });
      o->parent_->DetachChild(o);  // the returned owner deletes the tree here
    }
  }
  // Compacts once, after all removals. [A, null, C] becomes [A, C], and C's index goes from 2 to
  // 1; without renumbering, a later Unregister would empty the wrong slot.
  if (listsHaveHoles_) {
    std::erase(objects_, nullptr);
    std::erase(components_, nullptr);
    std::erase(frameHookUsers_, nullptr);
    std::erase(pendingStarts_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = static_cast<int>(i);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = static_cast<int>(i);
    for (size_t i = 0; i < frameHookUsers_.size(); ++i) frameHookUsers_[i]->frameHookIndex_ = static_cast<int>(i);
    listsHaveHoles_ = false;
  }
}

SceneObject* Scene::Find(std::string_view name) const {
  for (SceneObject* o : objects_) {
    // Slots can be null between an Unregister and the compaction, for example when an OnDestroy
    // hook searches.
    if (o != nullptr && o->activeInHierarchy_ && o->name_ == name) return o;
  }
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (SceneObject* o : objects_) {
    if (o != nullptr && o->activeInHierarchy_ && o->tag_ == tag) return o;
  }
  return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  for (SceneObject* o : objects_) {
    // Appends, so whatever the caller already had in `out` stays.
    if (o != nullptr && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
  }
}

}  // namespace rs
