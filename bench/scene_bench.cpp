// Frames per second of the bare frame loop: 500 objects with hooks in every slot, no systems.
#include "platform/core/AllocationCounter.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>

namespace rs {
namespace {

class Spinner : public Component {
  RS_COMPONENT(Spinner)
 public:
  void OnPhysicsStep() override { Owner().Translate({0, 0.001f, 0}); }
  void OnUpdate() override { Owner().RotateLocal({0, 90 * Time::DeltaTime(), 0}); }
  void OnLateUpdate() override { sum += Owner().Position().y; }
  float sum = 0;
};

void BM_SceneFrame(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.GetScene();
  const int objects = static_cast<int>(state.range(0));
  scene.Reserve(static_cast<size_t>(objects) + 16, static_cast<size_t>(objects) + 16);
  SceneObject* parent = nullptr;
  for (int i = 0; i < objects; ++i) {
    // Chains of ten, so world poses compose through parents as in a real scene.
    SceneObject* o = scene.CreateObject("o", i % 10 == 0 ? nullptr : parent);
    o->AddComponent<Spinner>();
    parent = o;
  }
  engine.RunFrames(5);
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame)->Arg(500)->Arg(5000);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
