#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rs {

class Scene;

/// Demo scenes by name (`rollstack --demo NAME`). Each is built by code that tests and benchmarks
/// call too. Main thread only.
class DemoRegistry {
 public:
  /// Builds the demo into an empty scene; false and `error` when it cannot (a missing asset).
  using Builder = std::function<bool(Scene& scene, std::string& error)>;

  struct Demo {
    std::string name;
    std::string description;
    Builder build;
  };

  /// Adds a demo; a name registered again replaces the earlier one.
  static void Register(std::string name, std::string description, Builder build);
  /// The demo of that name, or nullptr.
  static const Demo* Find(const std::string& name);
  /// Every demo name, sorted.
  static std::vector<std::string> Names();
  /// The demo run when none is named.
  static constexpr const char* kDefault = "ui";
};

}  // namespace rs
