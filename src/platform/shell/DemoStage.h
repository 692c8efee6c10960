#pragma once
#include "platform/core/Math.h"

#include <string>

namespace rs {

class Scene;

/// The 3D part of the "ui" demo: a sky, a sun, a main camera behind a lit ball resting on a
/// coloured track piece with rails and a few stack items ahead. Built into `scene`; the sky and
/// lighting go into RenderSettings (a static sky that lives for the run). In a build without the
/// 3D renderer it builds nothing and returns false, so the caller draws a flat sky instead.
class DemoStage {
 public:
  /// Where the ball rests, world units: the screenshot test looks for it there.
  static constexpr float kBallRadius = 0.6f;
  static constexpr float kBallX = 0.0f;
  static constexpr float kBallY = 0.25f + kBallRadius;
  static constexpr float kBallZ = 0.0f;

  /// The sky's colours overhead, at the horizon and below it.
  static constexpr ColorRGBA kSkyTop{0.20f, 0.52f, 1.0f, 1.0f};
  static constexpr ColorRGBA kSkyHorizon{0.80f, 0.93f, 1.0f, 1.0f};
  static constexpr ColorRGBA kSkyBottom{0.55f, 0.72f, 0.95f, 1.0f};

  /// False when this build has no 3D renderer (`error` stays empty) or a mesh cannot be made.
  static bool Build(Scene& scene, std::string& error);
};

}  // namespace rs
