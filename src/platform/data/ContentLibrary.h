#pragma once
#include "platform/scene/TemplateSource.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

class Scene;
class Template;

/// Scene and template files under the content folder (JSON). Templates are loaded once and live
/// as long as the library. A fault stops loading with one message naming the file, the object path
/// and the field:
///   content/levels/level03.json: /Level/track/part7: TrackPartController.coinCount: expected integer, got "x"
///
/// A file holds one object tree ("object"), named templates ("templates": {"name": tree}), and, for
/// a scene, top-level objects ("objects": [tree, ...]). A tree node:
///   {"name": "Coin", "tag": "...", "active": true, "position": [x,y,z], "rotation": [x,y,z] (Euler
///    degrees), "scale": [x,y,z], "components": [{"type": "Name", "enabled": true, field: value...}],
///    "children": [node...]}
/// or a copy of a template with changes: {"instance": "tracks/straight.json", "name": ...,
///   transform keys, "overrides": {"ComponentType": {field: value}}, "components": [...], "children": [...]}.
/// References name objects by absolute path inside the same file ("/Root/child"); templates by
/// "name" (same file), "dir/file.json" (its "object") or "dir/file.json#name"; a field that holds
/// a DeferredTemplateRef names a file only, which is checked to be there and built when first used.
class ContentLibrary final : public TemplateSource {
 public:
  /// `root` is the content folder; messages name files as "<root's folder name>/<relative path>".
  explicit ContentLibrary(std::string root);
  ~ContentLibrary() override;

  /// The library that template references in component fields resolve through (the app's).
  static ContentLibrary* Current();
  static void SetCurrent(ContentLibrary* library);

  const std::string& Root() const { return root_; }
  std::string FullPath(const std::string& relative) const;
  std::string DisplayPath(const std::string& relative) const;

  /// A template by spec ("dir/file.json", "dir/file.json#name"); nullptr and `error` on a fault.
  const Template* LoadTemplate(const std::string& spec, std::string& error) override;

  /// Rewrites a template file's own shorthand into the format above before it is built (the
  /// game's compact track notation). Called with every template file read and the name messages
  /// give it ("content/levels/level_01.json"); false and `error` stop loading. One for the process, set at
  /// start-up with the component types; none by default.
  using DocumentExpander =
      std::function<bool(const ContentLibrary& library, const std::string& displayName, nlohmann::json& doc, std::string& error)>;
  static void SetDocumentExpander(DocumentExpander expander);

  /// Builds the "objects" of a scene file into `scene`. Every object is in the scene before the
  /// first creation hook runs. False and `error` on a fault (the scene is left untouched).
  bool LoadScene(const std::string& relativePath, Scene& scene, std::string& error);

  /// Parses JSON text given directly (tests, tools): the "object" tree becomes a template.
  std::unique_ptr<Template> ParseTemplate(const std::string& displayName, const std::string& text,
                                          std::string& error);

 private:
  class FileLoader;
  friend class FileLoader;

  /// False and `error` for a path that leaves the content folder.
  bool CheckInside(const std::string& file, std::string& error) const;

  std::string root_;
  std::string rootName_;
  std::unordered_map<std::string, std::unique_ptr<Template>> templates_;
  std::vector<std::string> loading_;  // specs being loaded, to catch a file that includes itself
};

}  // namespace rs
