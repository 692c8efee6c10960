#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

#include <functional>

namespace rs {

class Image;
class Scene;
class Sprite;

/// How the rating dialog looks.
struct RatingDialogDef {
  /// Canvas sort order: above the game and above the ad video.
  int sortOrder = 10001;
  ColorRGBA backdrop{0.0f, 0.0f, 0.0f, 0.6f};
  ColorRGBA card = ColorRGBA::White();
  ColorRGBA ink{0.12f, 0.20f, 0.45f, 1.0f};
  /// A star picture (white, tinted); nullptr draws round stars.
  const Sprite* starSprite = nullptr;
  ColorRGBA starOn{1.0f, 0.76f, 0.05f, 1.0f};
  ColorRGBA starOff{0.80f, 0.82f, 0.86f, 1.0f};
  const char* title = "Enjoying Rollstack?";
  const char* prompt = "Tap a star to rate the game";
};

/// The rating dialog: a card over a dimmed game with a title, five stars and "Not now". Pressing a
/// star lights it and those before it; releasing over it rates. The backdrop takes every press so
/// none reaches the game. Made by Create() on its own top-level canvas object, hidden until Show();
/// it belongs to the scene like any component.
class RatingDialog : public Component {
  RS_COMPONENT(RatingDialog)

 public:
  static constexpr int kStars = 5;

  /// Runs with 1 to 5 when a star is chosen, during input sampling.
  std::function<void(int stars)> onRate;
  /// Runs when "Not now" is chosen, during input sampling.
  std::function<void()> onNotNow;

  /// Builds the dialog, hidden, at the top of `scene`; the component is on the canvas object.
  static RatingDialog* Create(Scene& scene, const RatingDialogDef& def = {});

  void Show();
  void Hide();
  bool Showing() const;

  /// The star buttons (1 to kStars, left to right) and "Not now", for tests and the shell.
  Button* Star(int stars) const;
  Button* NotNowButton() const { return notNow_.Get(); }
  /// How many stars are lit now.
  int LitStars() const { return lit_; }

 private:
  void BuildStars(Scene& scene, SceneObject& card, const RatingDialogDef& def);
  void Light(int stars);

  Ref<Button> stars_[kStars];
  Ref<Image> starImages_[kStars];
  Ref<Button> notNow_;
  ColorRGBA starOn_;
  ColorRGBA starOff_;
  int lit_ = 0;
};

}  // namespace rs
