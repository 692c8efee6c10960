#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rs {

/// Handlers that scene data can bind buttons to by name ("GameManager.OnTryAgainButtonHit").
/// The game registers them when it starts; a name registered twice keeps the latest handler.
/// Main thread only.
class UiActions {
 public:
  using Handler = std::function<void()>;
  static void Register(std::string name, Handler handler);
  static void Unregister(std::string_view name);
  /// The handler, or nullptr when nothing is registered under `name`. Valid until the name is
  /// registered again or removed.
  static const Handler* Find(std::string_view name);
  /// A registered name that `name` is most likely a misspelling of: at most `maxEdits` letters
  /// added, removed or changed (letter case not counted); empty when there is none.
  static std::string NearestName(std::string_view name, size_t maxEdits = 2);
  /// Removes every handler (tests, scene reloads).
  static void Clear();
};

}  // namespace rs
