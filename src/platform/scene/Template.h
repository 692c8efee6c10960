#pragma once
#include <memory>
#include <string>

namespace rs {

class SceneObject;

/// A stored scene-object tree, never part of a scene: instantiating it copies the tree into one.
/// Templates loaded from content live for the whole run.
class Template {
 public:
  Template(std::unique_ptr<SceneObject> root, std::string source);
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const SceneObject& Root() const { return *root_; }
  SceneObject& MutableRoot() { return *root_; }
  /// Where it came from ("content/templates/coin.json"), for messages.
  const std::string& Source() const { return source_; }

 private:
  std::unique_ptr<SceneObject> root_;
  std::string source_;
};

}  // namespace rs
