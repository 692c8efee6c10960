/*
 * Finds materials, meshes, skyboxes and textures by name or spec, loading each on first request
 * and returning the cached one afterwards. A finder checks its cache, fills a new object from a
 * file or a procedural builder, and stores it only on success, so a failed request is tried again
 * next time. Callers receive pointers that the library owns and that stay valid until Clear.
 */
#include "platform/render/RenderAssets.h"

#include "platform/core/ContentFolder.h"
#include "platform/core/JsonText.h"

#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ObjLoader.h"
#include "platform/render/Skybox.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace rs {

namespace {

// Entries own their assets through unique_ptr, so pointers already handed out stay valid as the
// maps grow.
struct Library {
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials;
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes;
  std::map<std::string, std::unique_ptr<Skybox>, std::less<>> skyboxes;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;
};

// Assets are engine objects: they must outlive the object table, so the library is never torn
// down at exit (it lives for the whole run anyway).
Library& Lib() {
  static Library* lib = new Library();
  return *lib;
}

// Asset files hold plain values only; the loader's reference hooks report that plainly.
class AssetLoadContext final : public LoadContext {
 public:
  // Asset fields never hold object references.
  void DeferRef(RefBase&, std::string, const TypeInfo*, const char*) override {}
  // Returning null with an error set reports a template reference as a failure, whereas DeferRef
  // silently ignores object references.
  const Template* ResolveTemplate(const std::string&, std::string& error) override {
    error = "asset files cannot refer to templates";
    return nullptr;
  }
  void PushField(std::string_view name) override { fields_.emplace_back(name); }
  void PopField() override {
    if (!fields_.empty()) fields_.pop_back();
  }
  // Joins the names still pushed: "keys", "[2]" and "x" give "keys[2].x". LoadJsonAsset calls it
  // after a failed read to say where the problem is. Names after the first must not be empty,
  // since front() is read.
  std::string FieldPath() const {
    std::string path;
    for (const std::string& f : fields_) {
      if (!path.empty() && f.front() != '[') path += '.';
      path += f;
    }
    return path;
  }

 private:
  std::vector<std::string> fields_;
};

// Reads content/<folder>/<name>.json into `out` through its described fields.
template <class T>
bool LoadJsonAsset(const std::string& folder, const std::string& name, T& out, std::string& error) {
  const std::string path = RenderAssets::ContentRoot() + "/" + folder + "/" + name + ".json";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": no such " + std::string(T::kAssetKind) + " file";
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  nlohmann::json json;
  std::string why;
  if (!ParseJsonText(text, json, why, /*allowComments=*/false)) {
    error = path + ": not valid JSON: " + why;
    return false;
  }
  // The builder collects T's field descriptions into this vector, and ReadFields then uses them to
  // write the JSON values into the object.
  std::vector<FieldInfo> fields;
  Fields<T> builder(fields);
  T::Describe(builder);
  AssetLoadContext ctx;
  std::string fieldError;
  // A failure can leave the object partly filled, so callers must discard or overwrite it.
  if (!ReadFields(&out, fields, T::kAssetKind, json, ctx, fieldError)) {
    const std::string where = ctx.FieldPath();
    error = path + (where.empty() ? "" : ": field \"" + where + "\"") + ": " + fieldError;
    return false;
  }
  // Set after reading, so the file's name decides the asset's name.
  out.name = name;
  return true;
}

// Rejects an empty name, a leading slash and two dots anywhere, even in "a..b"; subfolders such as
// "props/rock" pass.
bool IsSafeName(const std::string& name, std::string& error, const char* kind) {
  // Names come from designer data; a name must not climb out of the content folder.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
    error = std::string("bad ") + kind + " name \"" + name + "\"";
    return false;
  }
  return true;
}

// The length test comes first because the subtraction would wrap around for a string shorter than
// the suffix.
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Assets already cached are kept, as their keys do not include the root; a change affects only
// later loads.
void RenderAssets::SetContentRoot(std::string root) { ContentFolder::Set(std::move(root)); }

const std::string& RenderAssets::ContentRoot() { return ContentFolder::Get(); }

const Material* RenderAssets::FindMaterial(const std::string& name, std::string& error) {
  auto& cache = Lib().materials;
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  if (!IsSafeName(name, error, "material")) return nullptr;
  auto material = std::make_unique<Material>();
  if (!LoadJsonAsset("materials", name, *material, error)) {
    // Only "default" has a fallback, a copy of the built-in material that also replaces anything
    // half read. The error text stays set in that case, so callers must test the pointer, not the
    // error.
    if (name != "default") return nullptr;
    *material = DefaultMaterial();
  }
  return cache.emplace(name, std::move(material)).first->second.get();
}

const Skybox* RenderAssets::FindSkybox(const std::string& name, std::string& error) {
  auto& cache = Lib().skyboxes;
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  if (!IsSafeName(name, error, "skybox")) return nullptr;
  auto sky = std::make_unique<Skybox>();
  if (!LoadJsonAsset("skyboxes", name, *sky, error)) return nullptr;
  return cache.emplace(name, std::move(sky)).first->second.get();
}

// The spec text itself is the key, so "rock" and "rock.obj" can load the same file into two
// separate meshes.
const Mesh* RenderAssets::FindMesh(const std::string& spec, std::string& error) {
  auto& cache = Lib().meshes;
  if (auto it = cache.find(spec); it != cache.end()) return it->second.get();
  auto mesh = std::make_unique<Mesh>();
  const bool isFile = EndsWith(spec, ".obj");
  std::string procError;
  // A spec ending in ".obj" skips the builder; anything else is tried as a procedural shape first.
  if (isFile || !MeshBuilder::FromSpec(spec, *mesh, procError)) {
    // Tests for a prefix, so this depends on the exact wording of MeshBuilder's message. Only an
    // unknown shape falls through to a file, "rock" becoming meshes/rock.obj; other builder errors
    // are returned as they are.
    const bool unknownShape = procError.rfind("unknown mesh shape", 0) == 0;
    if (!isFile && !unknownShape) {
      error = "mesh \"" + spec + "\": " + procError;
      return nullptr;
    }
    if (!IsSafeName(spec, error, "mesh")) return nullptr;
    const std::string path = ContentRoot() + "/meshes/" + spec + (isFile ? "" : ".obj");
    std::string fileError;
    if (!ObjLoader::LoadFile(path, *mesh, fileError)) {
      // A bare name could have meant a shape or a file, so both reasons are reported.
      error = isFile ? fileError : procError + ", and " + fileError;
      return nullptr;
    }
  }
  return cache.emplace(spec, std::move(mesh)).first->second.get();
}

const Texture* RenderAssets::FindTexture(const std::string& spec, std::string& error) {
  auto& cache = Lib().textures;
  if (auto it = cache.find(spec); it != cache.end()) return it->second.get();
  auto texture = std::make_unique<Texture>();
  // A dot without a colon means a file: "ui/icon.png" is loaded, while a spec like
  // "shape:size=0.5" is procedural despite its dot. The path starts at the content root, not in a
  // folder of its own as for the other kinds.
  const bool isFile = spec.find('.') != std::string::npos && spec.find(':') == std::string::npos;
  if (isFile) {
    if (!IsSafeName(spec, error, "texture")) return nullptr;
    if (!Texture::LoadFile(ContentRoot() + "/" + spec, *texture, error)) return nullptr;
  } else if (!Texture::MakeProcedural(spec, *texture, error)) {
    error = "texture \"" + spec + "\": " + error;
    return nullptr;
  }
  return cache.emplace(spec, std::move(texture)).first->second.get();
}

// Created on first use and never deleted. It lives outside the library, so references to it
// survive Clear.
const Material& RenderAssets::DefaultMaterial() {
  static const Material* material = [] {
    auto* m = new Material();
    m->name = "default";
    return m;
  }();
  return *material;
}

// Kept like DefaultMaterial, but with the particle shader and transparent blending.
const Material& RenderAssets::DefaultParticleMaterial() {
  static const Material* material = [] {
    auto* m = new Material();
    m->name = "defaultParticle";
    m->shader = ShaderKind::Particle;
    m->blend = BlendMode::Transparent;
    return m;
  }();
  return *material;
}

// Destroys every cached asset, so pointers from earlier lookups must be dropped first. Later
// lookups load again and pick up changed files.
void RenderAssets::Clear() {
  Library& lib = Lib();
  lib.materials.clear();
  lib.meshes.clear();
  lib.skyboxes.clear();
  lib.textures.clear();
}

}  // namespace rs
