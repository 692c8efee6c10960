#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <string>

namespace rs {

class Collider;

/// Covers a rectangle of a surface with a grid of coins, each dropped onto the surface from the
/// generator's height. The grid runs along world X and Z from the generator's position to
/// `opposingCorner` (which must lie at larger X and Z), `spacing` apart; the coins become
/// children of the surface.
class CoinGridGenerator : public Component {
  RS_COMPONENT(CoinGridGenerator)

 public:
  static void Describe(Fields<CoinGridGenerator>& f);

  /// With autoInitCoinGeneration, the grid is laid before the first frame.
  bool enableCoinGeneration = false;
  bool autoInitCoinGeneration = false;
  Ref<SceneObject> opposingCorner;
  TemplateRef coinTemplate;
  /// World units between neighbouring coins along X and along Z; must be positive.
  float spacing = 1.0f;
  Ref<Collider> surface;

  void OnBeforeFirstFrame() override;

  /// Lays the grid now, whatever enableCoinGeneration says. Every call adds a full grid.
  void Init();

  /// What the level data must give this grid to lay coins; false with `error` naming the field.
  bool CheckConfiguration(std::string& error) const;

 private:
  void GenerateCoins();
  void InstantiateCoin(const Vec3& point);

  /// World units above the surface.
  float heightOffset = 0.5f;
};

}  // namespace rs
