#pragma once
// The booted test game (content/tests/game_scene.json) with the GameManager's two scratch
// transforms, the shipped coin template, and builders for track parts that carry a coin
// generator, so that the coin tests lay real coins through the real GameManager.

#include "level/TrackPartController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/GameFixture.h"
#include "support/TweenFixture.h"
#include "track/CoinController.h"
#include "track/TrackCoinGeneratorController.h"

#include <vector>

namespace rs::test {

class CoinFixture : public GameFixture {
 protected:
  static constexpr const char* kCoinTemplate = "templates/coins/coin.json";

  CoinFixture() {
    Boot();
    Scene& scene = GetScene();
    Game().utilTransform = scene.CreateObject("UtilTransform");
    Game().utilTransform2 = scene.CreateObject("UtilTransform2");
    std::string error;
    coin_ = library_.LoadTemplate(kCoinTemplate, error);
    EXPECT_NE(coin_, nullptr) << error;
  }

  /// A track part from `start` to `end` (local to the part) placed at `position`, turned by
  /// `yaw` degrees, with a generator of `coinCount` positions that has not run yet.
  TrackCoinGeneratorController& MakePart(const Vec3& start, const Vec3& end, int coinCount,
                                         const Vec3& position = Vec3{0.0f}, float yaw = 0.0f) {
    Scene& scene = GetScene();
    SceneObject* root = scene.CreateObject("part");
    root->SetPositionAndRotation(position, math::Euler(0.0f, yaw, 0.0f));
    auto* part = root->AddComponent<TrackPartController>();
    part->startingPoint = scene.CreateObject("startingPoint", root);
    part->startingPoint->SetLocalPosition(start);
    part->endingpoint = scene.CreateObject("endingpoint", root);
    part->endingpoint->SetLocalPosition(end);
    auto* generator = root->AddComponent<TrackCoinGeneratorController>();
    generator->coinCount = coinCount;
    generator->coinTemplate.value = coin_;
    return *generator;
  }

  /// A curve part of radius 8 through 90 degrees from the origin, turning right or left.
  TrackCoinGeneratorController& MakeCurve(bool left, int coinCount) {
    const float side = left ? -1.0f : 1.0f;
    TrackCoinGeneratorController& generator = MakePart(Vec3{0.0f}, Vec3{8.0f * side, 0.0f, 8.0f}, coinCount);
    auto* part = generator.GetComponent<TrackPartController>();
    part->archCenterPoint = GetScene().CreateObject("archCenterPoint", &generator.Owner());
    part->archCenterPoint->SetLocalPosition(Vec3{8.0f * side, 0.0f, 0.0f});
    generator.trackPartType = TrackPartType::Curve;
    generator.isLeftTurn = left;
    return generator;
  }

  /// The coins laid under a part, in creation order.
  static std::vector<SceneObject*> Coins(const SceneObject& part) {
    std::vector<SceneObject*> coins;
    for (size_t i = 0; i < part.ChildCount(); ++i) {
      if (part.Child(i)->GetComponent<CoinController>() != nullptr) coins.push_back(part.Child(i));
    }
    return coins;
  }

  const Template* coin_ = nullptr;
};

}  // namespace rs::test
