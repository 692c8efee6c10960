// Many concurrent tweens advanced frame after frame: the time per frame and the heap allocations
// per frame once the tweens have started (pooled records; tweens made during play reuse freed
// ones). Half the tweens are plain floats with a step callback, half move scene objects.
// And the peer figure: 10,000 float tweens with an out-quad ease and a step callback, ours against
// the tweeny library doing the same work, in alternating blocks of frames in one run (goal: our
// time at most 0.75 of tweeny's).

#include "platform/core/AllocationCounter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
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

// ---- ours against tweeny ----

constexpr int kPeerTweens = 10000;
// Long enough that no tween ends within a run; tweeny counts whole milliseconds.
constexpr float kPeerSeconds = 2000.0f;
constexpr int kPeerStepMs = 17;

struct OurFloats {
  OurFloats() : tweens(TweenSystemDef{kPeerTweens + 64}) {
    for (int i = 0; i < kPeerTweens; ++i) {
      Tween::Float(0.0f, 1.0f, kPeerSeconds + static_cast<float>(i % 100), [this](float v) { sink += v; })
          .SetEase(Ease::OutQuad);
    }
    tweens.Update(kFrame, kFrame);  // started, start values read
  }
  void Frame() { tweens.Update(kPeerStepMs / 1000.0f, kPeerStepMs / 1000.0f); }

  Engine engine;
  TweenSystem tweens;
  float sink = 0.0f;
};

struct TweenyFloats {
  TweenyFloats() {
    tweens.reserve(kPeerTweens);
    for (int i = 0; i < kPeerTweens; ++i) {
      tweens.push_back(tweeny::from(0.0f)
                           .to(1.0f)
                           .during(static_cast<int>(kPeerSeconds * 1000.0f) + (i % 100) * 1000)
                           .via(tweeny::easing::quadraticOut)
                           .onStep([this](float v) {
                             sink += v;
                             return false;
                           }));
    }
    Frame();
  }
  void Frame() {
    for (auto& t : tweens) t.step(kPeerStepMs);
  }

  std::vector<tweeny::tween<float>> tweens;
  float sink = 0.0f;
};

template <class Floats>
double TimeFrames(Floats& floats, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) floats.Frame();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

template <class Floats>
void FloatTweens(benchmark::State& state) {
  Floats floats;
  for (auto _ : state) floats.Frame();
  benchmark::DoNotOptimize(floats.sink);
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(kPeerTweens) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_FloatTweensOurs(benchmark::State& state) { FloatTweens<OurFloats>(state); }
void BM_FloatTweensTweeny(benchmark::State& state) { FloatTweens<TweenyFloats>(state); }
BENCHMARK(BM_FloatTweensOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatTweensTweeny)->Unit(benchmark::kMicrosecond);

// Both in alternating blocks of frames so that a noisy machine slows both alike.
void BM_FloatTweensRatio(benchmark::State& state) {
  constexpr int kBlock = 8;
  OurFloats ours;
  TweenyFloats peer;
  double oursNs = 0.0;
  double peerNs = 0.0;
  for (auto _ : state) {
    peerNs += TimeFrames(peer, kBlock);
    oursNs += TimeFrames(ours, kBlock);
  }
  benchmark::DoNotOptimize(ours.sink);
  benchmark::DoNotOptimize(peer.sink);
  const double updates = static_cast<double>(state.iterations()) * kBlock * kPeerTweens;
  state.counters["ours_ns_per_tween"] = oursNs / updates;
  state.counters["tweeny_ns_per_tween"] = peerNs / updates;
  state.counters["ratio"] = oursNs / peerNs;
}
BENCHMARK(BM_FloatTweensRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
