/*
 * Turns JSON content files into templates and scene objects. A text is parsed, template documents
 * pass through an optional expander, and a FileLoader then builds the object trees while serving
 * as the context that field readers report to. References are queued during building and resolved
 * by path once the trees they may point into exist. Finished templates are kept in templates_
 * under their spec, and the loading_ and building_ stacks stop files and named templates that
 * include themselves.
 */
#include "platform/data/ContentLibrary.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rs {

using Json = nlohmann::json;

namespace {
ContentLibrary* gCurrentLibrary = nullptr;

// A function-local static is constructed on first use, so an expander can be set even from another
// file's static initialiser. While it is empty, the loading code skips expansion.
ContentLibrary::DocumentExpander& Expander() {
  static ContentLibrary::DocumentExpander expander;
  return expander;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return true;
}

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  return ParseJsonText(text, out, error, /*allowComments=*/true);
}

// BuildNode refuses a key that is not listed here, so a new node key must be added here as well as
// read there. "comment" is accepted and otherwise ignored.
const std::vector<std::string> kNodeKeys = {"name",     "tag",        "active",     "position",
                                            "rotation", "scale",      "components", "children",
                                            "instance", "overrides",  "comment"};
}  // namespace

// Builds the trees of one file. It is the LoadContext that field readers report to.
class ContentLibrary::FileLoader final : public LoadContext {
 public:
  // The document is held by reference and must outlive the loader; the callers below keep both in
  // the same scope.
  FileLoader(ContentLibrary& library, std::string relative, const Json& doc)
      : library_(library), relative_(std::move(relative)), doc_(doc) {}

  // ---- LoadContext ----
  void DeferRef(RefBase& ref, std::string path, const TypeInfo* componentType,
                const char* expectedTypeName) override {
    // The object and field paths are copied now because they will have moved on when
    // ResolvePending needs them for a message. The address of `ref` is kept too, so its owner must
    // stay in place until then.
    pending_.push_back({&ref, std::move(path), componentType, expectedTypeName, objectPath_,
                        currentComponent_.empty() ? FieldPath() : currentComponent_ + "." + FieldPath()});
  }

  const Template* ResolveTemplate(const std::string& spec, std::string& error) override {
    // A spec without ".json" names an entry in this file's own "templates"; others, such as
    // "ui/a.json#Row", go through the library and its cache.
    if (spec.find(".json") == std::string::npos) return NamedTemplate(spec, error);
    return library_.LoadTemplate(spec, error);
  }

  // Checks only the form of the spec and that the file exists. The file is not read here, so a
  // fault inside it does not show in this call, and the self-inclusion check does not run.
  TemplateSource* DeferTemplate(const std::string& spec, std::string& error) override {
    if (spec.find('#') != std::string::npos || spec.find(".json") == std::string::npos) {
      error = "expected a template file (\"dir/file.json\"), got \"" + spec + "\"";
      return nullptr;
    }
    if (!library_.CheckInside(spec, error)) return nullptr;
    // The error_code overload makes a file system failure count as a missing file instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(library_.FullPath(spec), ec)) {
      error = library_.DisplayPath(spec) + ": missing file (looked in " + library_.root_ + ")";
      return nullptr;
    }
    return &library_;
  }

  void PushField(std::string_view name) override;
  void PopField() override {
    if (!fields_.empty()) fields_.pop_back();
  }

  // ---- building ----
  /// Builds one tree and resolves the references inside it. nullptr and `error` on a fault.
  std::unique_ptr<SceneObject> BuildUnit(const Json& node, std::string& error) {
    // A named template can be built in the middle of another tree. Setting the outer queue aside
    // keeps its references from being looked up among this tree's objects; swapping it back also
    // discards entries left by a failed build, whose refs belong to destroyed objects.
    std::vector<Pending> saved;
    saved.swap(pending_);
    std::unique_ptr<SceneObject> root = BuildNode(node, "", error);
    std::vector<SceneObject*> roots;
    if (root) roots.push_back(root.get());
    if (root && !ResolvePending(roots, error)) root.reset();
    pending_.swap(saved);
    return root;
  }

  /// Builds a list of top-level trees; references may cross between them.
  bool BuildList(const Json& list, std::vector<std::unique_ptr<SceneObject>>& out, std::string& error) {
    // On failure `out` may already hold the trees built before the fault, so the caller must
    // discard them.
    if (!list.is_array()) {
      error = Located("/", "\"objects\": expected an array of objects, got " + detail::DescribeJson(list));
      return false;
    }
    std::vector<Pending> saved;
    saved.swap(pending_);
    std::vector<SceneObject*> roots;
    for (const Json& node : list) {
      std::unique_ptr<SceneObject> tree = BuildNode(node, "", error);
      if (!tree) {
        pending_.swap(saved);
        return false;
      }
      // The raw pointer stays valid after the move below, which hands over ownership without
      // moving the object.
      roots.push_back(tree.get());
      out.push_back(std::move(tree));
    }
    const bool ok = ResolvePending(roots, error);
    pending_.swap(saved);
    return ok;
  }

  // The key has the same "file#name" form that LoadTemplate looks up, so a template reached by its
  // short name and by its full spec shares one cache entry.
  const Template* NamedTemplate(const std::string& name, std::string& error) {
    const std::string key = relative_ + "#" + name;
    auto found = library_.templates_.find(key);
    if (found != library_.templates_.end()) return found->second.get();
    if (!doc_.is_object() || !doc_.contains("templates") || !doc_["templates"].is_object() ||
        !doc_["templates"].contains(name)) {
      error = "no template named \"" + name + "\" in " + library_.DisplayPath(relative_);
      return nullptr;
    }
    // building_ holds the names under construction, outermost first. If A instances B and B
    // instances A, the stack is {A, B} when A is asked for again, and the recursion ends here.
    if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
      error = "template \"" + name + "\" contains itself";
      return nullptr;
    }
    building_.push_back(name);
    // A template is built apart from whatever node asked for it: keep that node's place.
    std::string savedObject = objectPath_;
    std::string savedComponent = currentComponent_;
    std::vector<std::string> savedFields;
    savedFields.swap(fields_);
    objectPath_.clear();
    std::string innerError;
    std::unique_ptr<SceneObject> root = BuildUnit(doc_["templates"][name], innerError);
    objectPath_ = savedObject;
    currentComponent_ = savedComponent;
    fields_.swap(savedFields);
    building_.pop_back();
    if (!root) {
      error = innerError;
      return nullptr;
    }
    // The cache owns the template from here on. The returned pointer is borrowed and lasts as long
    // as the library keeps that entry.
    auto tmpl = std::make_unique<Template>(std::move(root), library_.DisplayPath(relative_) + "#" + name);
    const Template* raw = tmpl.get();
    library_.templates_[key] = std::move(tmpl);
    return raw;
  }

 private:
  // `ref` is borrowed from an object in the tree under construction. A null `type` means the
  // reference is to the object itself, otherwise to its component of that type.
  struct Pending {
    RefBase* ref;
    std::string path;
    const TypeInfo* type;
    const char* typeName;
    std::string objectPath;
    std::string fieldPath;
  };

  // Joins names with dots but attaches index parts directly: "slots", "[2]", "icon" give
  // "slots[2].icon".
  std::string FieldPath() const {
    std::string out;
    for (const std::string& f : fields_) {
      if (!f.empty() && f[0] == '[') {
        out += f;
      } else {
        if (!out.empty()) out += ".";
        out += f;
      }
    }
    return out;
  }

  // Gives messages one shape, such as "content/ui/menu.json: /Root/Button: ...", with "/" standing
  // for an empty object path.
  std::string Located(const std::string& objectPath, const std::string& message) const {
    return library_.DisplayPath(relative_) + ": " + (objectPath.empty() ? "/" : objectPath) + ": " + message;
  }

  std::string FieldError(const std::string& message) const {
    return Located(objectPath_, FieldPath() + ": " + message);
  }

  // A missing key counts as success and leaves `out` alone, which is how defaults and values
  // inherited from an instance survive. On a fault the field path is still in place for FieldError
  // to use.
  template <class T>
  bool ReadKey(const Json& node, const char* key, T& out, std::string& error) {
    if (!node.contains(key)) return true;
    fields_.clear();
    fields_.emplace_back(key);
    std::string why;
    if (!FieldCodec<T>::Read(node[key], out, *this, why)) {
      error = FieldError(why);
      return false;
    }
    fields_.clear();
    return true;
  }

  // Builds depth first: clone the instance if there is one, settle the name, check the keys, then
  // apply transform, overrides, components and children. A fault at any depth returns nullptr, and
  // the partial trees are freed as the calls unwind.
  std::unique_ptr<SceneObject> BuildNode(const Json& node, const std::string& parentPath, std::string& error) {
    if (!node.is_object()) {
      error = Located(parentPath, "expected an object node, got " + detail::DescribeJson(node));
      return nullptr;
    }
    std::string name = "Object";
    std::unique_ptr<SceneObject> object;
    // The name is not known yet, so faults up to that point are reported at "/?" under the parent.
    objectPath_ = parentPath + "/?";
    if (node.contains("instance")) {
      std::string spec;
      std::string why;
      if (!detail::ReadString(node["instance"], spec, why)) {
        error = Located(objectPath_, "instance: " + why);
        return nullptr;
      }
      const Template* source = ResolveTemplate(spec, why);
      if (source == nullptr) {
        error = Located(parentPath + "/?", "instance: " + why);
        return nullptr;
      }
      // Works on a clone so that the changes below do not reach the cached template. The clone's
      // name becomes the default when the node gives none.
      object = CloneTree(source->Root());
      name = object->Name();
    }
    if (!ReadKey(node, "name", name, error)) return nullptr;
    objectPath_ = parentPath + "/" + name;
    const std::string myPath = objectPath_;
    // Checked after the name is read so that the message can say which object is at fault. A
    // misspelt "postion" stops the load instead of being silently dropped.
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (std::find(kNodeKeys.begin(), kNodeKeys.end(), it.key()) == kNodeKeys.end()) {
        error = Located(myPath, "unknown key \"" + it.key() + "\" (an object has name, tag, active, "
                                "position, rotation, scale, components, children, instance, overrides)");
        return nullptr;
      }
    }
    if (!object) object = std::make_unique<SceneObject>(name);
    object->SetName(name);
    if (!ApplyTransformAndFlags(node, *object, error)) return nullptr;
    // Overrides come before this node's own components and children, so they address only what the
    // instance brought along. Swapping the order could make an override hit something this node
    // adds itself.
    if (node.contains("overrides") && !ApplyOverrides(node["overrides"], *object, error)) return nullptr;
    if (node.contains("components") && !AddComponents(node["components"], *object, error)) return nullptr;
    if (node.contains("children")) {
      const Json& children = node["children"];
      if (!children.is_array()) {
        error = Located(myPath, "children: expected an array, got " + detail::DescribeJson(children));
        return nullptr;
      }
      for (const Json& childNode : children) {
        std::unique_ptr<SceneObject> child = BuildNode(childNode, myPath, error);
        if (!child) return nullptr;
        SceneObject* raw = child.get();
        raw->SetParentOfDetached(object.get(), std::move(child));
      }
      // Building the children left objectPath_ at the last one built, so this node's path is put
      // back.
      objectPath_ = myPath;
    }
    return object;
  }

  // Starts from the object's current values, so a node that gives only "position" keeps the scale
  // and tag of its instance. Nothing is set until all five reads have succeeded.
  bool ApplyTransformAndFlags(const Json& node, SceneObject& object, std::string& error) {
    std::string tag = object.Tag();
    bool active = object.ActiveSelf();
    Vec3 position = object.LocalPosition();
    Quat rotation = object.LocalRotation();
    Vec3 scale = object.LocalScale();
    if (!ReadKey(node, "tag", tag, error) || !ReadKey(node, "active", active, error) ||
        !ReadKey(node, "position", position, error) || !ReadKey(node, "rotation", rotation, error) ||
        !ReadKey(node, "scale", scale, error)) {
      return false;
    }
    object.SetTag(tag);
    object.SetActive(active);
    object.SetLocalPosition(position);
    object.SetLocalRotation(rotation);
    object.SetLocalScale(scale);
    return true;
  }

  bool ReadComponentFields(Component& component, const Json& fieldsJson, std::string& error) {
    const TypeInfo& type = component.GetType();
    fields_.clear();
    currentComponent_ = type.name;
    std::string why;
    // The cast to void* yields the start of the complete object, which may differ from the address
    // of its Component base.
    if (!ReadFields(dynamic_cast<void*>(&component), type.fields, type.name.c_str(), fieldsJson, *this, why)) {
      error = Located(objectPath_, type.name + (fields_.empty() ? "" : "." + FieldPath()) + ": " + why);
      return false;
    }
    // Emptied so that references read later from plain node keys are not labelled with this
    // component's name.
    currentComponent_.clear();
    return true;
  }

  bool AddComponents(const Json& list, SceneObject& object, std::string& error) {
    if (!list.is_array()) {
      error = Located(objectPath_, "components: expected an array, got " + detail::DescribeJson(list));
      return false;
    }
    for (const Json& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        error = Located(objectPath_, "components: each entry needs a \"type\" name, got " + detail::DescribeJson(entry));
        return false;
      }
      const std::string typeName = entry["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::Find(typeName);
      // A type that is registered but has no create function cannot be built, and gets the same
      // message as an unknown one.
      if (type == nullptr || !type->create) {
        error = Located(objectPath_, "unknown component type \"" + typeName + "\"");
        return false;
      }
      Component* component = object.AddComponent(type->create());
      // A copy is edited because "type" and "enabled" are handled here and are not meant for the
      // field reader, which should see the component's own fields alone.
      Json fieldsJson = entry;
      fieldsJson.erase("type");
      if (fieldsJson.contains("enabled")) {
        if (!fieldsJson["enabled"].is_boolean()) {
          error = Located(objectPath_, typeName + ".enabled: expected boolean, got " +
                                           detail::DescribeJson(fieldsJson["enabled"]));
          return false;
        }
        component->SetEnabled(fieldsJson["enabled"].get<bool>());
        fieldsJson.erase("enabled");
      }
      if (!ReadComponentFields(*component, fieldsJson, error)) return false;
    }
    return true;
  }

  bool ApplyOverrides(const Json& overrides, SceneObject& object, std::string& error) {
    if (!overrides.is_object()) {
      error = Located(objectPath_, "overrides: expected {\"ComponentType\": {fields}}, got " +
                                       detail::DescribeJson(overrides));
      return false;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      // "child/path/ComponentType" reaches a component below the instance's root.
      const std::string& key = it.key();
      // Splits at the last slash: "Panel/Icon/Image" finds the child "Panel/Icon" and then its
      // component of type "Image". With no slash the owner is the instance's root.
      const size_t slash = key.rfind('/');
      SceneObject* owner = slash == std::string::npos ? &object : object.FindChild(key.substr(0, slash));
      if (owner == nullptr) {
        error = Located(objectPath_, "overrides: the instance has no child \"" + key.substr(0, slash) + "\"");
        return false;
      }
      const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
      const TypeInfo* type = TypeRegistry::Find(typeName);
      Component* component = type != nullptr ? owner->GetComponent(*type) : nullptr;
      if (component == nullptr) {
        error = Located(objectPath_, "overrides: the instance has no " + key + " component");
        return false;
      }
      if (!ReadComponentFields(*component, it.value(), error)) return false;
    }
    return true;
  }

  // `path` must not be empty, as its first character is dropped unread as the leading slash.
  // "/Menu/Panel/Ok" picks a root named "Menu" and asks it for "Panel/Ok"; if that root lacks it,
  // later roots of the same name are tried too.
  static SceneObject* FindByPath(const std::vector<SceneObject*>& roots, const std::string& path) {
    const std::string_view rest = std::string_view(path).substr(1);
    const size_t slash = rest.find('/');
    const std::string_view head = rest.substr(0, slash);
    for (SceneObject* root : roots) {
      if (root->Name() != head) continue;
      if (slash == std::string_view::npos) return root;
      if (SceneObject* found = root->FindChild(rest.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  // Runs after the trees are complete, so a reference may point at an object that comes later in
  // the file. It stops at the first fault, with earlier references already set, which is why
  // callers drop the trees on failure.
  bool ResolvePending(const std::vector<SceneObject*>& roots, std::string& error) {
    for (const Pending& p : pending_) {
      SceneObject* target = FindByPath(roots, p.path);
      const std::string where = p.fieldPath;
      if (target == nullptr) {
        error = Located(p.objectPath, where + ": dangling reference: no object at \"" + p.path + "\"");
        return false;
      }
      if (p.type == nullptr) {
        p.ref->Reset(target);
        continue;
      }
      Component* component = target->GetComponent(*p.type);
      if (component == nullptr) {
        error = Located(p.objectPath, where + ": \"" + p.path + "\" has no " + p.type->name + " component");
        return false;
      }
      p.ref->Reset(component);
    }
    pending_.clear();
    return true;
  }

  ContentLibrary& library_;
  std::string relative_;
  const Json& doc_;
  std::string objectPath_;
  std::vector<std::string> fields_;
  std::vector<Pending> pending_;
  std::vector<std::string> building_;
  std::string currentComponent_;
};

void ContentLibrary::FileLoader::PushField(std::string_view name) { fields_.emplace_back(name); }

ContentLibrary::ContentLibrary(std::string root) : root_(std::move(root)) {
  // With a trailing slash, as in "data/ui/", filename() is empty and the parent's name "ui" is
  // used instead. A root of "/" or "" yields no name either way and falls back to "content".
  std::filesystem::path p(root_);
  rootName_ = p.filename().string();
  if (rootName_.empty()) rootName_ = p.parent_path().filename().string();
  if (rootName_.empty()) rootName_ = "content";
}

ContentLibrary::~ContentLibrary() {
  // Another library may have been made current in the meantime, and that one must stay.
  if (gCurrentLibrary == this) gCurrentLibrary = nullptr;
}

ContentLibrary* ContentLibrary::Current() { return gCurrentLibrary; }
void ContentLibrary::SetDocumentExpander(DocumentExpander expander) { Expander() = std::move(expander); }
void ContentLibrary::SetCurrent(ContentLibrary* library) { gCurrentLibrary = library; }

std::string ContentLibrary::FullPath(const std::string& relative) const {
  return (std::filesystem::path(root_) / relative).string();
}

std::string ContentLibrary::DisplayPath(const std::string& relative) const {
  return rootName_ + "/" + relative;
}

// Joining an absolute path to the root would replace the root, and ".." could climb above it. The
// search is for the bare two dots, so a name like "a..b.json" is refused as well.
bool ContentLibrary::CheckInside(const std::string& file, std::string& error) const {
  if (file.find("..") == std::string::npos && (file.empty() || file[0] != '/')) return true;
  error = "template path \"" + file + "\" must stay inside the content folder";
  return false;
}

// The cache is keyed by the full spec, so "a.json" and "a.json#Row" are separate entries, and each
// one's first request reads and parses the file afresh. A failed load is not cached and is tried
// again next time.
const Template* ContentLibrary::LoadTemplate(const std::string& spec, std::string& error) {
  auto cached = templates_.find(spec);
  if (cached != templates_.end()) return cached->second.get();
  const size_t hash = spec.find('#');
  const std::string file = spec.substr(0, hash);
  if (!CheckInside(file, error)) return nullptr;
  // The check goes by file, without the "#name" part: while a.json is loading, a file it includes
  // cannot ask for "a.json#Row" either.
  if (std::find(loading_.begin(), loading_.end(), file) != loading_.end()) {
    error = DisplayPath(file) + " includes itself through its templates";
    return nullptr;
  }
  std::string text;
  if (!ReadWholeFile(FullPath(file), text)) {
    error = DisplayPath(file) + ": missing file (looked in " + root_ + ")";
    return nullptr;
  }
  Json doc;
  std::string why;
  if (!ParseJson(text, doc, why)) {
    error = DisplayPath(file) + ": " + why;
    return nullptr;
  }
  // Must run before the loader is used, since it may rewrite the document the loader builds from.
  if (Expander() && !Expander()(*this, DisplayPath(file), doc, error)) return nullptr;
  loading_.push_back(file);
  FileLoader loader(*this, file, doc);
  const Template* result = nullptr;
  // NamedTemplate stores its result in the cache itself; the whole-file branch below has to do so
  // on its own.
  if (hash != std::string::npos) {
    result = loader.NamedTemplate(spec.substr(hash + 1), error);
  } else if (!doc.is_object() || !doc.contains("object")) {
    error = DisplayPath(file) + ": /: a template file needs an \"object\" tree";
  } else {
    std::unique_ptr<SceneObject> root = loader.BuildUnit(doc["object"], error);
    if (root) {
      auto tmpl = std::make_unique<Template>(std::move(root), DisplayPath(file));
      result = tmpl.get();
      templates_[file] = std::move(tmpl);
    }
  }
  // The branches above do not return early, so the entry is removed after a failure too. One left
  // behind would make later loads of this file look like self-inclusion.
  loading_.pop_back();
  return result;
}

bool ContentLibrary::LoadScene(const std::string& relativePath, Scene& scene, std::string& error) {
  std::string text;
  if (!ReadWholeFile(FullPath(relativePath), text)) {
    error = DisplayPath(relativePath) + ": missing file (looked in " + root_ + ")";
    return false;
  }
  Json doc;
  std::string why;
  if (!ParseJson(text, doc, why)) {
    error = DisplayPath(relativePath) + ": " + why;
    return false;
  }
  if (!doc.is_object() || !doc.contains("objects")) {
    error = DisplayPath(relativePath) + ": /: a scene file needs an \"objects\" list";
    return false;
  }
  // Listing the scene file as loading makes a template that refers back to it fail with the
  // self-inclusion message.
  loading_.push_back(relativePath);
  FileLoader loader(*this, relativePath, doc);
  std::vector<std::unique_ptr<SceneObject>> trees;
  const bool ok = loader.BuildList(doc["objects"], trees, error);
  loading_.pop_back();
  if (!ok) return false;
  // The scene is touched only here, after each tree is built and its references are resolved, so a
  // failed load leaves it as it was.
  scene.AdoptAll(trees);
  return true;
}

// The result belongs to the caller and is not cached, but named templates used inside the text are
// stored in the library under "displayName#name". Distinct texts therefore need distinct display
// names.
std::unique_ptr<Template> ContentLibrary::ParseTemplate(const std::string& displayName, const std::string& text,
                                                        std::string& error) {
  Json doc;
  std::string why;
  // Named as the loader below names it, so that every message of one text starts alike.
  if (!ParseJson(text, doc, why)) {
    error = DisplayPath(displayName) + ": " + why;
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("object")) {
    error = DisplayPath(displayName) + ": /: a template file needs an \"object\" tree";
    return nullptr;
  }
  if (Expander() && !Expander()(*this, DisplayPath(displayName), doc, error)) return nullptr;
  FileLoader loader(*this, displayName, doc);
  std::unique_ptr<SceneObject> root = loader.BuildUnit(doc["object"], error);
  if (!root) return nullptr;
  return std::make_unique<Template>(std::move(root), displayName);
}

}  // namespace rs
