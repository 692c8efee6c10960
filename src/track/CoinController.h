#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A coin on the track: its visible mesh spins in place about the mesh's own forward axis, each
/// coin from its own starting angle handed out by the GameManager. The ball's trigger volume
/// collects the coin by the tag "Coin" on the coin's collider.
class CoinController : public Component {
  RS_COMPONENT(CoinController)

 public:
  static void Describe(Fields<CoinController>& f);

  /// The visible coin, spun in place.
  Ref<SceneObject> coinMesh;

  void OnBeforeFirstFrame() override;
  void OnUpdate() override;

  /// Degrees per second of scaled time.
  float SpinSpeed() const { return spinSpeed; }

 private:
  float spinSpeed = 50.0f;
};

}  // namespace rs
