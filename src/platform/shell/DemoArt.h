#pragma once
#include "platform/core/Math.h"

namespace rs {

class Sprite;

/// Pictures the demo scenes paint by code (registered as sprites under "demo/..." names), so the
/// demos need no image files.
class DemoArt {
 public:
  /// A vertical gradient from `bottom` to `top`, 4 x 256 pixels.
  static const Sprite* Gradient(const char* name, const ColorRGBA& top, const ColorRGBA& bottom);
  /// A gold coin with a rim and a shine, 128 x 128.
  static const Sprite* Coin();
  /// A treasure chest, 256 x 224: in colour, or grey for the empty one.
  static const Sprite* Chest(bool colour);
  /// A five-pointed star, 128 x 128, white (tint it).
  static const Sprite* Star();
  /// Sun rays for behind a prize, 256 x 256, white with soft alpha.
  static const Sprite* Sunburst();
  /// A ring with a gap (a loading spinner), 128 x 128, white.
  static const Sprite* SpinnerRing();
  /// A white disc, 128 x 128 (ball icons, toggle knobs).
  static const Sprite* Disc();
};

}  // namespace rs
