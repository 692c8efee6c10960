/*
 * Holds the tree structure, the lazily computed world transforms and the deep copy of trees.
 * Setters store local values and mark the subtree dirty; a reader then computes what it needs,
 * going up through dirty parents first. A change of parent or active flag ends by telling the
 * scene, which settles the flags and runs hooks, while outside a scene only the data changes. All
 * objects share one list of watched pose changes, holding plain pointers that the destructor takes
 * out again.
 */
#include "platform/scene/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace rs {

namespace {
// The list is built on first use, with room for 1024 entries before it has to grow.
std::vector<SceneObject*>& WatchedPoseChanges() {
  static std::vector<SceneObject*> changes = [] {
    std::vector<SceneObject*> v;
    v.reserve(1024);
    return v;
  }();
  return changes;
}
uint32_t gTriggerListenersAdded = 0;
}  // namespace

uint32_t SceneObject::TriggerListenersAdded() { return gTriggerListenersAdded; }

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Only a listed object pays for the search. Once TakeWatchedPoseChanges has handed the list out,
  // this can no longer remove the pointer, so the caller must be done with it before objects are
  // deleted.
  if (poseListed_) std::erase(WatchedPoseChanges(), this);
  // Children first, then own components, so that nothing outlives what it is attached to.
  children_.clear();
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Without a scene only the flag changes; the hooks follow when the tree is adopted.
  if (scene_ != nullptr) scene_->OnHierarchyActivation(*this);
}

SceneObject* SceneObject::Parent() const {
  // Hides the scene's root from callers. Code in this class that needs the real link, such as
  // SiblingIndex, uses parent_ directly.
  if (parent_ != nullptr && scene_ != nullptr && parent_ == scene_->root_.get()) return nullptr;
  return parent_;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == nullptr) {
    RS_CHECK(scene_ != nullptr, return, "SetParent(nullptr) on '{}', which is not in a scene", name_);
    parent = scene_->root_.get();
  }
  // A cycle would cut the subtree off from the root and make every walk up through parent_
  // endless.
  RS_CHECK(parent != this && !parent->IsChildOf(*this), return,
           "SetParent would put '{}' under itself", name_);
  RS_CHECK(parent_ != nullptr, return, "SetParent on the root of a tree ('{}')", name_);
  RS_CHECK(parent->scene_ == scene_, return, "SetParent across scenes ('{}')", name_);
  // World values must be read before detaching, while the old parent chain still defines them.
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();
  std::unique_ptr<SceneObject> self = parent_->DetachChild(this);
  parent->AttachChild(std::move(self));
  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent->LossyScale();
    // The new local scale is the world scale divided by the parent's, per axis: world 6 under a
    // parent of 2 gives 3. On an axis where the parent's scale is 0 the world value is kept, which
    // avoids dividing by zero.
    localScale_ = Vec3{parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
  }
  MarkPoseDirty();
  // The new parent may be active where the old one was not, or the reverse, so the flags have to
  // be settled again.
  if (scene_ != nullptr) scene_->OnHierarchyActivation(*this);
}

// Expects `child` to be a direct child. Ownership passes to the caller, and dropping the result
// deletes the whole subtree.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  std::unique_ptr<SceneObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child, int index) {
  // Everything below a quiet object must be quiet too. A clean newcomer under a quiet parent would
  // be passed over by the next MarkPoseDirty and keep an old pose.
  Disturb();  // the newcomer may be clean
  child->parent_ = this;
  // -1 or an index at or past the end appends.
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  // An empty path gives this object itself. Names are matched level by level without going back:
  // if two children are called "a", "a/b" searches only the first.
  const SceneObject* current = this;
  while (!path.empty() && current != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // "a/b/c" leaves "b/c" for the next turn, and a last name without a slash leaves nothing,
    // which ends the loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == head) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

int SceneObject::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i) {
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  SceneObject* parent = parent_;
  std::unique_ptr<SceneObject> self = parent->DetachChild(this);
  // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C. Negative
  // values are raised to 0, since AttachChild would take them as a request to append.
  parent->AttachChild(std::move(self), std::max(0, index));
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

std::string SceneObject::Path() const {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = this; o != nullptr; o = o->Parent()) {
    // Parent() already stops below the scene's root, so this matters only when the root itself is
    // asked, whose path is then empty.
    if (scene_ != nullptr && o == scene_->root_.get()) break;
    chain.push_back(o);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->name_;
  return path;
}

// ---- transform ----

void SceneObject::MarkPoseDirty(bool turned) {
  // A quiet subtree is already dirty throughout (turned, where this object is), its versions are
  // new to every reader and its watched objects are listed: marking it again would change
  // nothing. Whatever reads or cleans an object in it disturbs the quiet up to the top.
  if (poseQuiet_ && (!turned || rotationDirty_)) return;
  worldDirty_ = true;
  // A move or a new scale leaves every world rotation below as it was.
  if (turned) rotationDirty_ = true;
  // Goes up when the pose is marked, not when it is computed, so a reader can notice a change
  // without any matrix work.
  ++poseVersion_;
  if (poseWatchers_ != 0 && !poseListed_) {
    poseListed_ = true;
    WatchedPoseChanges().push_back(this);
  }
  for (const auto& child : children_) child->MarkPoseDirty(turned);
  // Set last, once all children are quiet. If an object is moved three times with no read in
  // between, only the first move walks the subtree.
  poseQuiet_ = true;
}

void SceneObject::Disturb() const {
  // Can stop at the first object that is not quiet, because nothing above such an object can be
  // quiet.
  for (const SceneObject* o = this; o != nullptr && o->poseQuiet_; o = o->parent_) o->poseQuiet_ = false;
}

void SceneObject::TakeWatchedPoseChanges(std::vector<SceneObject*>& out) {
  out.clear();
  // The swap hands the caller's old buffer to the shared list, so the two buffers take turns and
  // their capacity is reused.
  out.swap(WatchedPoseChanges());
  for (SceneObject* o : out) {
    o->poseListed_ = false;
    // A quiet object would return early from MarkPoseDirty and its next change would not be
    // listed.
    o->Disturb();
  }
}

void SceneObject::UpdateWorld() const {
  if (!worldDirty_) return;
  const Mat4 local = math::Trs(localPosition_, localRotation_, localScale_);
  if (parent_ != nullptr) {
    // The parent must be current first. The recursion ends at the first clean ancestor, since
    // marking always covers everything below and so nothing above it is dirty.
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    // UpdateWorldRotation may already have brought the rotation up to date while the matrix was
    // still dirty.
    if (rotationDirty_) worldRotation_ = parent_->worldRotation_ * localRotation_;
    lossyScale_ = parent_->lossyScale_ * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  worldDirty_ = false;
  rotationDirty_ = false;
  // Inverting is left until WorldToLocalMatrix asks for it.
  inverseStale_ = true;
  // Each dirty ancestor passed through here does the same, so the quiet ends along the whole chain
  // without a call to Disturb.
  poseQuiet_ = false;
}

void SceneObject::UpdateWorldRotation() const {
  // Rotations alone need no matrices: the stack's wobbling pivots turn under parents that move
  // every frame, and nothing else asks those parents for their matrix.
  if (!rotationDirty_) return;
  if (parent_ != nullptr) {
    parent_->UpdateWorldRotation();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
  } else {
    worldRotation_ = localRotation_;
  }
  // The quiet flag can stay: the matrix is still dirty, so a plain move may still be skipped, and
  // MarkPoseDirty checks rotationDirty_ before it skips a turn.
  rotationDirty_ = false;
}

void SceneObject::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkPoseDirty(false);
}
void SceneObject::SetLocalRotation(const Quat& q) {
  // World rotations are products of local ones, so keeping each at unit length stops scaling from
  // creeping into them.
  localRotation_ = glm::normalize(q);
  MarkPoseDirty();
}
void SceneObject::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkPoseDirty(false);
}

Vec3 SceneObject::Position() const {
  UpdateWorld();
  // The fourth column of the matrix is the translation.
  return Vec3{localToWorld_[3]};
}

void SceneObject::SetPosition(const Vec3& p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
    return;
  }
  // The 1 in the fourth place makes the parent's translation count. For an unturned parent at
  // (10,0,0) with scale 2, the world point (14,0,0) becomes local (2,0,0).
  SetLocalPosition(Vec3{parent_->WorldToLocalMatrix() * Vec4{p, 1.0f}});
}

Quat SceneObject::Rotation() const {
  UpdateWorldRotation();
  return worldRotation_;
}

namespace {
// Under a parent that is not turned at all, undoing its turn gives back every component that is
// not zero exactly (each gains only signed zeros), so the divisions of the inverse can be skipped.
bool UnturnedUndoIsExact(const Quat& parent, const Quat& q) {
  static constexpr Quat kUnturned{1.0f, 0.0f, 0.0f, 0.0f};
  // Compares bits, so a parent holding a negative zero takes the general route, as does any `q`
  // with a zero or non-finite component.
  return std::memcmp(&parent, &kUnturned, sizeof parent) == 0 && q.w != 0.0f && q.x != 0.0f && q.y != 0.0f &&
         q.z != 0.0f && std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
}  // namespace

void SceneObject::SetRotation(const Quat& q) {
  if (parent_ == nullptr) {
    SetLocalRotation(q);
    return;
  }
  parent_->UpdateWorldRotation();
  // World is parent times local, so local is the parent's inverse times world: with the parent
  // turned 90 degrees about up, a wanted 120 about up gives a local 30.
  SetLocalRotation(UnturnedUndoIsExact(parent_->worldRotation_, q) ? q : glm::inverse(parent_->worldRotation_) * q);
}

void SceneObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 SceneObject::LossyScale() const {
  UpdateWorld();
  return lossyScale_;
}

void SceneObject::LookAt(const Vec3& worldTarget, const Vec3& up) {
  SetRotation(math::LookRotation(worldTarget - Position(), up));
}

const Mat4& SceneObject::LocalToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

Mat4 SceneObject::WorldToLocalMatrix() const {
  UpdateWorld();
  if (inverseStale_) {
    worldToLocal_ = glm::inverse(localToWorld_);
    inverseStale_ = false;
  }
  return worldToLocal_;
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const {
  return Vec3{LocalToWorldMatrix() * Vec4{local, 1.0f}};
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
  return Vec3{WorldToLocalMatrix() * Vec4{world, 1.0f}};
}

Vec3 SceneObject::InverseTransformDirection(const Vec3& world) const {
  // Undoes only the rotation, so unlike a point, a direction keeps its length and ignores position
  // and scale.
  return glm::inverse(Rotation()) * world;
}

// ---- components ----

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set before registering and activating, because ActivateComponent reads it.
  c->owner_ = this;
  components_.push_back(std::move(component));
  if (scene_ != nullptr) {
    if ((c->Hooks() & hooks::kTrigger) != 0) ++gTriggerListenersAdded;
    scene_->Register(*c);
    // On an inactive object nothing runs yet; the scene activates the component when the object is
    // next settled as active.
    if (activeInHierarchy_) scene_->ActivateComponent(*c);
  }
  return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (type.isInstance(*c)) return c.get();
  }
  return nullptr;
}

void SceneObject::RemoveComponentNow(Component* component) {
  // A scene's lists keep plain pointers to its components, and deleting one here would leave them
  // behind.
  RS_CHECK(scene_ == nullptr, return, "RemoveComponentNow on '{}' in a scene; use Scene::Destroy", name_);
  std::erase_if(components_, [component](const auto& c) { return c.get() == component; });
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  if (scene != nullptr) {
    scene->Register(*this);
    // Registration goes object, its components, then the children, and that is the creation order
    // the scene's hooks and searches follow.
    for (const auto& c : components_) scene->Register(*c);
  }
  for (const auto& child : children_) child->SetSceneRecursive(scene);
}

// ---- copies ----

namespace {
class RemapVisitor : public RefVisitor {
 public:
  explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
  void Visit(RefBase& ref) override {
    Object* target = ref.GetObject();
    if (target == nullptr) return;
    // Targets outside the copied tree are not in the map, so those references stay as they are.
    auto it = map_.find(target);
    if (it != map_.end()) ref.Reset(it->second);
  }

 private:
  const std::unordered_map<const Object*, Object*>& map_;
};

std::unique_ptr<SceneObject> CopyNode(const SceneObject& source,
                                      std::unordered_map<const Object*, Object*>& map,
                                      std::vector<Component*>& copies) {
  auto copy = std::make_unique<SceneObject>(source.Name());
  map[&source] = copy.get();
  copy->SetTag(source.Tag());
  copy->SetLocalPosition(source.LocalPosition());
  copy->SetLocalRotation(source.LocalRotation());
  copy->SetLocalScale(source.LocalScale());
  // A new object starts active, so only the other case needs setting. The copy has no scene, so
  // neither this nor AddComponent runs hooks.
  if (!source.ActiveSelf()) copy->SetActive(false);
  for (size_t i = 0; i < source.ComponentCount(); ++i) {
    const Component* original = source.ComponentAt(i);
    Component* c = copy->AddComponent(original->CloneComponent());
    // The clone's references may still lead into the source tree at this point; CloneTree
    // redirects them using this map.
    map[original] = c;
    copies.push_back(c);
  }
  for (size_t i = 0; i < source.ChildCount(); ++i) {
    auto child = CopyNode(*source.Child(i), map, copies);
    SceneObject* raw = child.get();
    raw->SetParentOfDetached(copy.get(), std::move(child));
  }
  return copy;
}
}  // namespace

std::unique_ptr<SceneObject> CloneTree(const SceneObject& source) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<Component*> copies;
  std::unique_ptr<SceneObject> root = CopyNode(source, map, copies);
  RemapVisitor visitor(map);
  // A second pass, because a reference can point to something copied later, such as a component on
  // the root that refers to a child. The cast to void* gives the start of the complete object,
  // whatever its type.
  for (Component* c : copies) VisitFieldRefs(dynamic_cast<void*>(c), c->GetType().fields, visitor);
  return root;
}

void SceneObject::SetParentOfDetached(SceneObject* parent, std::unique_ptr<SceneObject> self) {
  parent->AttachChild(std::move(self));
  // The world pose now depends on the new parent, so anything computed while this was a root is
  // out of date.
  MarkPoseDirty();
}

// ---- templates ----

Template::Template(std::unique_ptr<SceneObject> root, std::string source)
    : root_(std::move(root)), source_(std::move(source)) {}
Template::~Template() = default;

}  // namespace rs
