// Renders a level-sized scene (1,000 coins, 300 track pieces, 20 particle effects) offscreen and
// reports CPU time per frame and draw calls. Skips when no GL context can be made.

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGlContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const rs::Material* Material(const char* name) {
  std::string error;
  return rs::RenderAssets::FindMaterial(name, error);
}

void AddPiece(rs::Scene& scene, const char* mesh, const rs::Vec3& position, float yaw, const rs::Material* material) {
  rs::SceneObject* o = scene.CreateObject(mesh);
  o->SetPosition(position);
  o->SetEulerAngles({0, yaw, 0});
  auto* r = o->AddComponent<rs::MeshRenderer>();
  std::string error;
  r->SetMesh(rs::RenderAssets::FindMesh(mesh, error));
  r->SetSharedMaterial(material);
}

void BuildLevel(rs::Scene& scene) {
  rs::SceneObject* camera = scene.CreateObject("Main Camera");
  camera->SetPosition({0, 7, -10});
  camera->LookAt({0, 0, 12});
  camera->AddComponent<rs::Camera>();
  rs::SceneObject* sun = scene.CreateObject("Sun");
  sun->SetEulerAngles({45, -35, 0});
  sun->AddComponent<rs::Light>();
  std::string error;
  rs::RenderSettings::SetSkybox(rs::RenderAssets::FindSkybox("day", error));
  rs::RenderSettings::DynamicGIUpdate();
  const char* trackMaterials[] = {"track_blue", "track_pink", "rail_white", "special_orange"};
  const char* trackMeshes[] = {"curvedStrip:angle=0,length=10,width=4,thickness=0.5", "curvedStrip:angle=30,radius=12,width=4",
                               "curvedStrip:angle=0,length=10,width=0.3,thickness=0.4,offset=2.15,top=0.4",
                               "rampWedge:width=2,height=0.6,length=2"};
  // The level winds away from the camera; most of it lies beyond the view and is culled.
  for (int i = 0; i < 300; ++i) {
    AddPiece(scene, trackMeshes[i % 4], {(i % 3) * 0.5f, 0, (i / 4) * 10.0f - 4.0f}, 0.0f, Material(trackMaterials[i % 4]));
  }
  const rs::Material* gold = Material("coin_gold");
  for (int i = 0; i < 1000; ++i) {
    AddPiece(scene, "coin", {(i % 5) - 2.0f, 0.7f, (i / 5) * 1.5f}, (i * 17) % 360, gold);
  }
  for (int i = 0; i < 20; ++i) {
    rs::SceneObject* fx = scene.CreateObject("sparkle");
    fx->SetActive(false);
    fx->SetPosition({(i % 4) - 1.5f, 1.0f, i * 2.0f});
    auto* ps = fx->AddComponent<rs::ParticleSystem>();
    ps->material.value = Material(i % 2 ? "particle_sparkle" : "particle_confetti");
    ps->looping = true;
    ps->burstCount = 25;
    fx->SetActive(true);
  }
}

void BM_RenderLevelFrame(benchmark::State& state) {
  rs::OffscreenGlContext context;
  std::string error;
  if (!context.Create(540, 960, error)) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  rs::RenderSystem renderer;
  if (!renderer.InitGl(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.SetViewport(540, 960);
  rs::Engine engine;
  BuildLevel(engine.GetScene());
  engine.RunFrames(3);
  renderer.Render(engine);
  for (auto _ : state) {
    // CPU time only: the software rasteriser's work is not what a phone's GPU would spend.
    engine.RunFrame(1.0 / 60.0);
    renderer.Render(engine);
  }
  state.counters["drawCalls"] = renderer.LastDrawCalls();
  state.counters["instances"] = renderer.LastStats().instances;
  state.counters["culled"] = renderer.LastStats().culled;
  state.counters["particles"] = renderer.LastStats().particles;
  renderer.ShutdownGl();
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond);

// The renderer's own CPU work per frame, without any driver: culling, batching and laying out
// the instance data of the same level. Under a software GL driver the frame above also pays for
// vertex shading on this thread, which a phone's GPU does instead.
void BM_CullAndBatchLevel(benchmark::State& state) {
  rs::Engine engine;
  BuildLevel(engine.GetScene());
  engine.RunFrames(3);
  const rs::Camera* camera = rs::Camera::Main();
  rs::RenderQueue queue;
  rs::RenderQueue shadows;
  const rs::Mat4 viewProj = camera->ProjectionMatrix(540.0f / 960.0f) * camera->ViewMatrix();
  for (auto _ : state) {
    queue.Build(rs::Frustum::FromMatrix(viewProj), camera->Owner().Position());
    shadows.BuildShadowCasters(rs::Frustum::FromMatrix(viewProj));
    benchmark::DoNotOptimize(queue.Instances().data());
  }
  state.counters["batches"] = static_cast<double>(queue.Batches().size() + shadows.Batches().size());
  state.counters["instances"] = static_cast<double>(queue.Instances().size());
}
BENCHMARK(BM_CullAndBatchLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
