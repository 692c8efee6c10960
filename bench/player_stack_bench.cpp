// The player's late-frame work for a tall column: the slide control, the ball's roll, the 100
// slots turned with it, the character anchor and the camera rig's follow step, with the slots'
// wobble tweens running. Reported next to an empty frame of the same engine as the baseline.

#include "platform/data/ContentLibrary.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "player/PlayerComponents.h"
#include "player/PlayerStackController.h"
#include "player/StackItemMeshController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kItems = 100;

std::string ContentRoot() {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  return root != nullptr ? root : "content";
}

struct RigScene {
  rs::Engine engine;
  rs::TweenSystem tweens;
  rs::ContentLibrary library{ContentRoot()};
  rs::SceneObject* body = nullptr;

  RigScene() {
    engine.AddSystem(&tweens);
    rs::RegisterPhysicsComponents();
    rs::RegisterRenderComponents();
    rs::RegisterPlayerComponents();
    std::string error;
    const rs::Template* rig = library.LoadTemplate("templates/player/rig.json", error);
    if (rig == nullptr) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    engine.GetScene().Instantiate(*rig);
    body = engine.GetScene().Find("player");
    auto* stack = engine.GetScene().Find("playerStack")->GetComponent<rs::PlayerStackController>();
    engine.RunFrames(2);
    for (int i = 0; i <= kItems; ++i) {
      rs::SceneObject* item = engine.GetScene().CreateObject("item");
      auto* mesh = item->AddComponent<rs::StackItemMeshController>();
      if (i == 0) {
        stack->InitStack(mesh);
      } else {
        stack->AddItemToStack(mesh);
      }
    }
  }
  ~RigScene() { engine.RemoveSystem(&tweens); }
};

void BM_EmptyFrame(benchmark::State& state) {
  rs::Engine engine;
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_PlayerLateFrame100Items(benchmark::State& state) {
  RigScene scene;
  float z = 0.0f;
  for (auto _ : state) {
    z += 0.05f;
    scene.body->SetPosition(rs::Vec3{0.0f, 0.45f, z});
    scene.engine.RunFrame(1.0 / 60.0);
  }
}
BENCHMARK(BM_PlayerLateFrame100Items)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
