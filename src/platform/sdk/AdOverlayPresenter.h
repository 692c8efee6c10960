#pragma once
#include <string_view>

namespace rs {

/// Draws the desktop build's simulated video over the game: a countdown and a close button. The
/// interface layer implements it and calls DesktopAdMediation::CloseVideo() when the close button
/// is pressed. All calls come from the frame loop, on the main thread.
class AdOverlayPresenter {
 public:
  virtual ~AdOverlayPresenter() = default;
  /// The video opened for `placement`, with `secondsLeft` real seconds to run.
  virtual void Show(std::string_view placement, double secondsLeft) = 0;
  /// The countdown moved; 0 means the video has ended and waits for the close button.
  virtual void Update(double secondsLeft) = 0;
  /// The video closed.
  virtual void Hide() = 0;
};

}  // namespace rs
