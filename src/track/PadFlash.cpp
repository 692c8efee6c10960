/*
 * Lights pads by writing an emission colour into a renderer's own material, at once or through a
 * tween, and supplies the helpers a pad needs to reach the game manager and judge the ball's
 * distance. The class keeps no state: the colour lives in the material, which is where a tween
 * reads its starting value.
 */
#include "track/PadFlash.h"

#include "game/GameManager.h"
#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace rs {

namespace {
constexpr const char* kEmissionColor = "_EmissionColor";
}  // namespace

void PadFlash::Prepare(MeshRenderer* renderer) {
  if (renderer != nullptr) renderer->GetMaterial();
}

void PadFlash::Prepare(const std::vector<Ref<MeshRenderer>>& renderers) {
  for (const Ref<MeshRenderer>& renderer : renderers) Prepare(renderer.Get());
}

void PadFlash::Set(MeshRenderer* renderer, const ColorRGBA& color) {
  if (renderer == nullptr) return;
  renderer->GetMaterial().SetColor(kEmissionColor, color);
}

TweenHandle PadFlash::To(MeshRenderer* renderer, const ColorRGBA& to, float duration, Ease ease) {
  if (renderer == nullptr) return TweenHandle{};
  // The getter and setter keep this reference after the function returns, so the material must
  // stay alive while the tween runs.
  Material& material = renderer->GetMaterial();
  return Tween::Color(
             material, [&material] { return material.GetColor(kEmissionColor); },
             [&material](const ColorRGBA& c) { material.SetColor(kEmissionColor, c); }, to, duration)
      .SetEase(ease);
}

GameManager* PadFlash::ManagerOf(const TrackPartController* part) {
  if (part == nullptr) return nullptr;
  const LevelController* level = part->level.Get();
  return level != nullptr ? level->gameManager.Get() : nullptr;
}

float PadFlash::HorizontalDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

float PadFlash::HorizontalPassDistance(const Vec3& from, const Vec3& to, const Vec3& centre) {
  const Vec2 start{from.x, from.z};
  const Vec2 path = Vec2{to.x, to.z} - start;
  const Vec2 toCentre = Vec2{centre.x, centre.z} - start;
  const float lengthSquared = glm::dot(path, path);
  // From (0, 0) to (10, 0) with the centre at (4, 3), along is 40 / 100 = 0.4 and the distance 3.
  // The clamp keeps the nearest point between the two ends; a ball that did not move gives 0,
  // which measures from the start.
  const float along = lengthSquared > 0.0f ? glm::clamp(glm::dot(toCentre, path) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(toCentre - path * along);
}

}  // namespace rs
