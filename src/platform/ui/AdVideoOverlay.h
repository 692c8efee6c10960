#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <string_view>

namespace rs {

class Image;
class Scene;
class Sprite;
class TextLabel;

/// How the simulated rewarded video looks.
struct AdVideoOverlayDef {
  /// Canvas sort order: above every canvas of the game.
  int sortOrder = 10000;
  /// The screen behind the video (straight alpha).
  ColorRGBA backdrop{0.02f, 0.02f, 0.05f, 0.94f};
  /// The two ends of the video's moving gradient.
  ColorRGBA gradientA{0.98f, 0.36f, 0.52f, 1.0f};
  ColorRGBA gradientB{0.22f, 0.50f, 0.98f, 1.0f};
  /// The ball bouncing over the video; nullptr draws a round image.
  const Sprite* ballSprite = nullptr;
  ColorRGBA ballColor{1.0f, 0.82f, 0.12f, 1.0f};
  /// The title shown on the video.
  const char* title = "ROLLSTACK";
};

/// A full-screen simulated rewarded video over the game: a dark backdrop that takes every press,
/// a moving gradient with the game's title and a bouncing ball, a "Reward in N" countdown, a
/// progress bar and a close button (X). It animates on unscaled time, so it keeps moving while the
/// game is paused with a time scale of 0. Made by Create() on its own top-level canvas object,
/// hidden until Show(); it belongs to the scene like any component (destroyed with it).
class AdVideoOverlay : public Component {
  RS_COMPONENT(AdVideoOverlay)

 public:
  /// Runs when the player presses the close button (during input sampling).
  std::function<void()> onClose;

  /// Builds the overlay, hidden, at the top of `scene`; the component is on the canvas object.
  static AdVideoOverlay* Create(Scene& scene, const AdVideoOverlayDef& def = {});

  /// Shows the video for `placement` with `secondsLeft` real seconds to run.
  void Show(std::string_view placement, double secondsLeft);
  /// Moves the countdown; 0 or less shows the end card, which waits for the close button.
  void SetSecondsLeft(double secondsLeft);
  void Hide();
  bool Showing() const;

  /// The whole-second countdown as shown ("Reward in 5"), or the end card's text.
  const std::string& CountdownText() const;
  /// The close button (for tests and the shell: where to press).
  RectTransform* CloseButton() const { return close_.Get(); }

  void OnUpdate() override;

 private:
  static constexpr int kBands = 36;

  void BuildVideo(Scene& scene, SceneObject& parent, const AdVideoOverlayDef& def);
  void BuildChrome(Scene& scene, SceneObject& parent);
  void Animate();

  ColorRGBA gradientA_;
  ColorRGBA gradientB_;
  Ref<Image> bands_[kBands];
  Ref<RectTransform> ball_;
  Ref<TextLabel> countdown_;
  Ref<TextLabel> placement_;
  Ref<Image> progress_;
  Ref<RectTransform> close_;
  double duration_ = 0.0;
  double secondsLeft_ = 0.0;
  int shownSeconds_ = -1;
  float clock_ = 0.0f;
};

}  // namespace rs
