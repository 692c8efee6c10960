#pragma once

namespace rs {

/// Draws the desktop rating dialog: a title, five stars and "Not now". The interface layer
/// implements it and calls DesktopRatingPrompt::Rate(stars) when a star is pressed and
/// DesktopRatingPrompt::NotNow() for "Not now". Calls come from the frame loop, on the main thread.
class RatingPresenter {
 public:
  virtual ~RatingPresenter() = default;
  /// Draws the dialog over the game.
  virtual void Show() = 0;
  /// Removes the dialog.
  virtual void Hide() = 0;
};

}  // namespace rs
