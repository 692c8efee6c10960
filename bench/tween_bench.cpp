// Many concurrent tweens advanced frame after frame: the time per frame and the heap allocations
// per frame once the tweens have started (pooled records; tweens made during play reuse freed
// ones). Half the tweens are plain floats with a step callback, half move scene objects.

#include "platform/core/AllocationCounter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace rs;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 1000;
constexpr int kRestartsPerFrame = 10;  // tweens killed and started again every frame

struct World {
  explicit World(int tweenCount) : tweens(TweenSystemDef{static_cast<size_t>(tweenCount) + 64}) {
    const int moves = tweenCount / 2;
    objects.reserve(moves);
    handles.reserve(tweenCount);
    engine.GetScene().Reserve(moves + 1, 0);
    for (int i = 0; i < moves; ++i) objects.push_back(engine.GetScene().CreateObject("mover"));
    for (int i = 0; i < tweenCount; ++i) handles.push_back(Start(i));
  }

  TweenHandle Start(int i) {
    // Durations spread over 1 to 3 s, endless yoyo, so all of them stay alive for the whole run.
    const float duration = 1.0f + static_cast<float>(i % 200) * 0.01f;
    if (i % 2 == 0) {
      return Tween::Float(0.0f, 1.0f, duration, [this](float v) { sink += v; })
          .SetLoops(kLoopForever, LoopMode::Yoyo)
          .SetEase(Ease::InOutQuad);
    }
    SceneObject& o = *objects[static_cast<size_t>(i / 2)];
    return Tween::LocalMove(o, {static_cast<float>(i % 7), 1.0f, 2.0f}, duration)
        .SetLoops(kLoopForever, LoopMode::Yoyo)
        .SetEase(Ease::OutBack);
  }

  Engine engine;
  TweenSystem tweens;
  std::vector<SceneObject*> objects;
  std::vector<TweenHandle> handles;
  float sink = 0.0f;
};

void BM_ConcurrentTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world(count);
  world.tweens.Update(kFrame, kFrame);  // every tween has started and read its start value
  world.tweens.Update(kFrame, kFrame);
  int next = 0;
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    for (int k = 0; k < kRestartsPerFrame; ++k) {
      const size_t i = static_cast<size_t>(next);
      world.handles[i].Kill();
      world.handles[i] = world.Start(next);
      next = (next + 1) % count;
    }
    world.tweens.Update(kFrame, kFrame);
  }
  const uint64_t allocations = AllocationCounter::Count() - before;
  benchmark::DoNotOptimize(world.sink);
  state.counters["tweens"] = static_cast<double>(world.tweens.ActiveCount());
  state.counters["allocsPerFrame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["counting"] = AllocationCounter::Enabled() ? 1.0 : 0.0;
  state.SetLabel("Time is per frame; goal under 1 ms for 10000");
}
BENCHMARK(BM_ConcurrentTweens)->Arg(10000)->Arg(20000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
