// Coins in a booted headless game (the test scene, its first level loaded): laying 1,000 coins
// with the layout generator (goal: under 5 ms), and a frame of play with 1,000 spinning coins
// (goal: no heap allocation per frame).

#include "game/GameBootstrap.h"
#include "game/GameManager.h"
#include "level/TrackPartController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AllocationCounter.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/FakeSdks.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiSystem.h"
#include "track/TrackCoinGeneratorController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Two benchmarks each build their own CoinGame, which boots a headless engine, an in-memory store
// and the test scene in its constructor and undoes the global hookups in its destructor. MakePart
// only sets up a track part with a coin generator; the coins are laid when Init is called on the
// result. One benchmark times that Init call alone, the other times whole frames after it. Prefs
// and the content library are installed globally, so two CoinGame objects must not overlap: the
// first one destroyed would clear them for the other.
constexpr int kCoins = 1000;
constexpr double kFrame = 1.0 / 60.0;

// The fallback is a relative path, so without the variable the benchmark has to start in the
// folder that holds `content`.
std::string ContentRoot() {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  return root != nullptr ? root : "content";
}

// Aborting keeps a benchmark from timing a half-built scene, since the constructor has no return
// value to report through.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

struct CoinGame {
  rs::Engine engine;
  rs::PhysicsWorld physics;
  rs::TweenSystem tweens;
  rs::InputSystem input;
  std::unique_ptr<rs::FakeSdks> sdks;
  std::unique_ptr<rs::PreferenceStore> store{rs::PreferenceStore::OpenInMemory()};
  rs::ContentLibrary library{ContentRoot()};
  rs::GameManager* game = nullptr;
  const rs::Template* coin = nullptr;

  CoinGame() {
    engine.AddSystem(&input);
    engine.AddSystem(&physics);
    engine.AddSystem(&tweens);
    sdks = rs::InstallFakeSdks(engine);
    rs::RegisterPhysicsComponents();
    rs::RegisterRenderComponents();
    rs::RegisterUiComponents();
    rs::RegisterAudioComponents();
    rs::RegisterGameComponents();
    // Only the raw pointer is passed here; `store` remains the owner, so the destructor uninstalls
    // it before the member goes.
    rs::Prefs::Install(store.get());
    rs::ContentLibrary::SetCurrent(&library);
    std::string error;
    if (!library.LoadScene("tests/game_scene.json", engine.GetScene(), error)) Fail(error);
    game = engine.GetScene().Find("GameManager")->GetComponent<rs::GameManager>();
    game->utilTransform = engine.GetScene().CreateObject("UtilTransform");
    game->utilTransform2 = engine.GetScene().CreateObject("UtilTransform2");
    coin = library.LoadTemplate("templates/coins/coin.json", error);
    if (coin == nullptr) Fail(error);
    engine.RunFrames(2, kFrame);
  }
  ~CoinGame() {
    rs::Prefs::Install(nullptr);
    rs::ContentLibrary::SetCurrent(nullptr);
    // Members are destroyed in reverse order, the engine last, so the SDKs and systems must leave
    // it here, while they still exist.
    sdks.reset();
    engine.RemoveSystem(&tweens);
    engine.RemoveSystem(&physics);
    engine.RemoveSystem(&input);
    rs::UiActions::Clear();
  }

  /// A straight part far off the level's track with a generator of 200 positions of five coins.
  rs::TrackCoinGeneratorController& MakePart() {
    rs::Scene& scene = engine.GetScene();
    rs::SceneObject* root = scene.CreateObject("coinPart");
    root->SetPosition(rs::Vec3{500.0f, 0.0f, 0.0f});
    auto* part = root->AddComponent<rs::TrackPartController>();
    part->startingPoint = scene.CreateObject("startingPoint", root);
    part->endingpoint = scene.CreateObject("endingpoint", root);
    part->endingpoint->SetLocalPosition(rs::Vec3{0.0f, -20.0f, 300.0f});
    auto* generator = root->AddComponent<rs::TrackCoinGeneratorController>();
    // This counts positions, not coins: 1000 / 5 = 200. The divisor has to match what the pattern
    // lays at each position.
    generator->coinCount = kCoins / 5;
    generator->generationPattern = rs::GenerationPattern::FilledDense;
    generator->coinTemplate.value = coin;
    return *generator;
  }
};

void BM_GenerateThousandCoins(benchmark::State& state) {
  CoinGame game;
  for (auto _ : state) {
    state.PauseTiming();
    rs::TrackCoinGeneratorController& generator = game.MakePart();
    state.ResumeTiming();
    generator.Init();
    state.PauseTiming();
    game.engine.GetScene().Destroy(&generator.Owner());
    // Run while timing is paused; without it each iteration would add another thousand coins to
    // the scene.
    game.engine.RunFrame(kFrame);  // the part and its coins go at the end of the frame
    state.ResumeTiming();
  }
  // This reports the constant, not a count of the coins laid.
  state.counters["coins"] = kCoins;
}
BENCHMARK(BM_GenerateThousandCoins)->Unit(benchmark::kMillisecond);

void BM_FrameWithThousandSpinningCoins(benchmark::State& state) {
  CoinGame game;
  game.MakePart().Init();
  game.engine.RunFrames(5, kFrame);  // the coins take their start angles
  // Read after the warm-up, so allocations from booting and laying coins stay out; 600 more over
  // 300 frames would report 2.
  const uint64_t before = rs::AllocationCounter::Count();
  for (auto _ : state) game.engine.RunFrame(kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(rs::AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithThousandSpinningCoins)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
