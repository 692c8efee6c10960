#pragma once
#include <functional>
#include <vector>

namespace rs {

/// The app-rating prompt. Shown on demand; its close callback runs once, in a later frame, on the
/// main thread. Calls and the close are journaled (source "rating"). Main thread only.
class RatingPrompt {
 public:
  /// Runs when the prompt has closed, on the main thread.
  using CloseCallback = std::function<void()>;
  virtual ~RatingPrompt() = default;

  /// Shows the prompt at once, bypassing any display conditions of its own. `onClosed` runs
  /// exactly once when the prompt closes; a request while the prompt is up joins it, and each
  /// request's callback runs at that close.
  virtual void Show(CloseCallback onClosed) = 0;
  /// True from Show until the close has been delivered.
  virtual bool Showing() const = 0;

 protected:
  static void JournalShow();
  /// Journals the close ("OnClosed" with the stars given, 0 for none) and runs every callback,
  /// emptying `callbacks` first so a callback may show the prompt again.
  static void DeliverClosed(std::vector<CloseCallback>& callbacks, int stars);
};

}  // namespace rs
