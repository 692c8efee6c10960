/*
 * Lays coins over one collider by casting a ray straight down at each grid point and placing a
 * coin where it hits. Both ways in, the automatic start and Init, lead to GenerateCoins, which has
 * CheckConfiguration approve the settings before it reads them. A failed check is logged and lays
 * nothing. The generator keeps no record of the coins it creates.
 */
#include "track/CoinGridGenerator.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

#include <cmath>

namespace rs {

namespace {
// Far more coins than a surface of a level holds: a spacing typed too small, or a corner put
// too far, is reported instead of stalling the level load.
constexpr double kMaxGridCoins = 10000.0;
}  // namespace

void CoinGridGenerator::Describe(Fields<CoinGridGenerator>& f) {
  using T = CoinGridGenerator;
  f.Add("enableCoinGeneration", &T::enableCoinGeneration)
      .Add("autoInitCoinGeneration", &T::autoInitCoinGeneration)
      .Add("opposingCorner", &T::opposingCorner)
      .Add("coinTemplate", &T::coinTemplate)
      .Add("spacing", &T::spacing).Range(0.05)
      .Add("surface", &T::surface);
}

void CoinGridGenerator::OnBeforeFirstFrame() {
  if (enableCoinGeneration && autoInitCoinGeneration) GenerateCoins();
}

void CoinGridGenerator::Init() { GenerateCoins(); }

bool CoinGridGenerator::CheckConfiguration(std::string& error) const {
  const std::string where = Owner().Path() + ": CoinGridGenerator.";
  // The references are tested first because the size estimate below reads the position of
  // `opposingCorner`.
  if (!coinTemplate) {
    error = where + "coinTemplate names no coin template";
    return false;
  }
  if (!opposingCorner) {
    error = where + "opposingCorner names no object";
    return false;
  }
  if (!surface) {
    error = where + "surface names no collider";
    return false;
  }
  // A spacing of zero or less would never reach the far corner.
  if (!(spacing > 0.0f) || !std::isfinite(spacing)) {
    error = where + "spacing must be a positive number of world units, is " + std::to_string(spacing);
    return false;
  }
  const Vec3 from = Owner().Position();
  const Vec3 to = opposingCorner->Position();
  // Counts both edge lines: from x 0 to 10 at spacing 2.5 gives floor(4) + 1 = 5 columns. Doubles
  // keep a huge count from overflowing before it is compared.
  const double columns = std::floor((static_cast<double>(to.x) - from.x) / spacing) + 1.0;
  const double rows = std::floor((static_cast<double>(to.z) - from.z) / spacing) + 1.0;
  // Each count is tested on its own because two negative ones would multiply to a positive
  // product: -200 by -200 would look like 40000 coins. A corner at smaller X or Z therefore passes
  // the check, and the loops then lay nothing.
  if (columns > 0.0 && rows > 0.0 && columns * rows > kMaxGridCoins) {
    error = where + "spacing: the grid to opposingCorner would hold " + std::to_string(static_cast<long long>(columns * rows)) +
            " coins, more than " + std::to_string(static_cast<int>(kMaxGridCoins));
    return false;
  }
  return true;
}

void CoinGridGenerator::GenerateCoins() {
  std::string error;
  if (!CheckConfiguration(error)) {
    log::error("no coin grid laid: {}", error);
    return;
  }
  const Collider& ground = *surface;
  const Vec3 from = Owner().Position();
  const Vec3 to = opposingCorner->Position();
  if (from.x > to.x) return;
  for (float x = from.x; x <= to.x; x += spacing) {
    for (float z = from.z; z <= to.z; z += spacing) {
      RaycastHit hit;
      // A point where the ray misses the surface stays empty, so the coins follow its outline and
      // holes.
      if (ground.Raycast(Vec3{x, from.y, z}, -math::kUp, kInfiniteDistance, hit)) {
        // With the hit at height 2 and the offset of 0.5, the coin sits at 2.5.
        InstantiateCoin(Vec3{x, hit.point.y + heightOffset, z});
      }
    }
  }
}

void CoinGridGenerator::InstantiateCoin(const Vec3& point) {
  Scene* scene = GetScene();
  if (scene == nullptr) return;
  // The coin keeps the template's rotation relative to the surface it sits on.
  SceneObject* coin = scene->Instantiate(*coinTemplate.value, &surface->Owner());
  // Set once the coin has its parent, since `point` is in world space and not relative to the
  // surface.
  coin->SetPosition(point);
}

}  // namespace rs
