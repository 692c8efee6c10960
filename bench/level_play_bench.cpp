// A shipped level played headless by scripted input, frame by frame as the game runs it: the main
// scene with the publisher, ads, journal-free desktop SDKs, the interface, tweens and physics,
// level 1 started the way `--level 1` starts it, then 60 s of simulated play with the finger
// weaving left and right. Reported from the play frames only: simulated seconds per CPU second
// (goal at least 1000), CPU microseconds per frame (median and p99) and heap allocations per frame
// (goal 0). Also measured: start-up to the end of the first frame and the frame that loads the
// level (goals under 100 ms and 16 ms). The same again with 100 items on the stack and with 1,000
// coins along the track (a trigger each and a mesh holder that spins every frame). And level loads
// on their own: the first of a game, and each shipped level loaded again as "replay" loads it.

#include "game/GameBootstrap.h"
#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/sdk/DesktopSdks.h"
#include "platform/sdk/SdkOptions.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "game/PreferenceKeys.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerStackController.h"
#include "player/StackItemMeshController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rs;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kPlaySeconds = 60.0;
constexpr double kPressAt = 0.6;  // the publisher is ready at 0.5 s and the level loads then
constexpr uint64_t kSeed = 26;
constexpr int kStackItems = 100;
constexpr int kCoins = 1000;

#ifndef ROLLSTACK_BENCH_CONTENT
#define ROLLSTACK_BENCH_CONTENT "content"
#endif

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A press that starts the run, then the finger weaving left and right until the end.
std::string WeavingScript(double seconds) {
  std::string text;
  char line[128];
  for (double t = kPressAt; t < seconds; t += 0.05) {
    const double s = t - kPressAt;
    const double x = 0.5 + 0.25 * std::sin(s * 1.3) + 0.1 * std::sin(s * 3.7);
    std::snprintf(line, sizeof line, "{\"t\": %.6f, \"x\": %.6f, \"y\": 0.2, \"down\": true}\n", t, x);
    text += line;
  }
  return text;
}

bool gLogReady = false;

// A coin as the game builds one: a trigger on the root, and a mesh holder that turns about its
// own forward axis every frame.
class BenchCoinSpin : public Component {
  RS_COMPONENT(BenchCoinSpin)

 public:
  void OnUpdate() override {
    if (mesh != nullptr) mesh->RotateLocal(Vec3{0.0f, 0.0f, 50.0f * Time::DeltaTime()});
  }
  SceneObject* mesh = nullptr;
};

enum class Load { Plain, FullStack, Coins };

// What `rollstack --headless --level 1 --input FILE` puts together, built here so that every
// frame can be timed on its own.
struct HeadlessGame {
  HeadlessGame() : store(PreferenceStore::OpenInMemory()), content(ROLLSTACK_BENCH_CONTENT) {
    if (!gLogReady) gLogReady = log::Init("off");
    Random::Seed(kSeed);
    ContentFolder::Set(ROLLSTACK_BENCH_CONTENT);
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    Input::SetScreenSize(1242, 2688);
    Prefs::Install(store.get());
    SdkOptions sdk;
    sdk.headless = true;
    sdks = InstallDesktopSdks(sdk, engine);
    engine.AddSystem(&tweens);
    engine.AddSystem(&physics);
    std::string error;
    script = InputScript::ParseReplay("weave", WeavingScript(kPressAt + kPlaySeconds + 1.0), input, error);
    if (script != nullptr) engine.AddSystem(script.get());
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterGameComponents();
    ContentLibrary::SetCurrent(&content);
    ok = script != nullptr && content.LoadScene("scenes/main.json", engine.GetScene(), error) &&
         ValidateSceneData(engine.GetScene(), error);
    if (ok) StartOnLevel(engine.GetScene(), 1);
    this->error = error;
  }

  ~HeadlessGame() {
    if (script != nullptr) engine.RemoveSystem(script.get());
    sdks.reset();
    engine.RemoveSystem(&physics);
    engine.RemoveSystem(&tweens);
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&input);
    ContentLibrary::SetCurrent(nullptr);
    Prefs::Install(nullptr);
  }

  // Fills the stack to its last slot with items of the ball's own kind.
  void FillStack() {
    SceneObject* holder = engine.GetScene().Find("playerStack");
    SceneObject* hub = engine.GetScene().Find("GameManager");
    if (holder == nullptr || hub == nullptr) return;
    auto* stack = holder->GetComponent<PlayerStackController>();
    auto* game = hub->GetComponent<GameManager>();
    StackItemMeshController* ball = stack->playerBallStackItem.Get();
    const StackItemMeshType kind = ball != nullptr ? ball->Type : StackItemMeshType::BallBlue;
    while (stack->activeItemsCount < kStackItems - 1) {
      StackItemMeshController* item = game->InstantiateNewStackItemMesh(kind, true, true);
      if (item == nullptr || !stack->AddItemToStack(item)) break;
    }
  }

  // Coins in rows of five ahead of the ball, each a trigger with a spinning mesh holder.
  void LayCoins() {
    SceneObject* ball = engine.GetScene().Find("player");
    const Vec3 from = ball != nullptr ? ball->Position() : Vec3{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kCoins; ++i) {
      SceneObject* coin = engine.GetScene().CreateObject("coin");
      coin->SetTag("Coin");
      coin->SetPosition(from + Vec3{static_cast<float>(i % 5 - 2) * 0.6f, 0.5f, 2.0f + static_cast<float>(i / 5) * 1.5f});
      auto* sphere = coin->AddComponent<SphereCollider>();
      sphere->SetRadius(0.4f);
      sphere->SetTrigger(true);
      coin->AddComponent<BenchCoinSpin>()->mesh = engine.GetScene().CreateObject("coinMesh", coin);
    }
  }

  // The ball's and the camera's final positions in hexadecimal floats.
  std::string EndPose() {
    char text[160] = "?";
    SceneObject* ball = engine.GetScene().Find("player");
    SceneObject* cam = engine.GetScene().Find("CameraRig");
    if (ball != nullptr && cam != nullptr) {
      const Vec3 b = ball->Position();
      const Vec3 c = cam->Position();
      std::snprintf(text, sizeof text, "ball %a %a %a cam %a %a %a", b.x, b.y, b.z, c.x, c.y, c.z);
    }
    return text;
  }

  Engine engine{EngineDef{}};
  AudioDevice audio{AudioDeviceDef{.silent = true}};
  InputSystem input;
  UiSystem ui;
  TweenSystem tweens;
  PhysicsWorld physics;
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<DesktopSdks> sdks;
  std::unique_ptr<InputScript> script;
  ContentLibrary content;
  bool ok = false;
  std::string error;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

void PlayLevel(benchmark::State& state, Load load) {
  const int playFrames = static_cast<int>(kPlaySeconds / kFrame);
  std::vector<double> frameUs;
  frameUs.reserve(static_cast<size_t>(playFrames) * 4);
  double cpu = 0.0;
  double startMs = 0.0;
  double levelLoadMs = 0.0;
  uint64_t allocations = 0;
  int64_t frames = 0;
  std::string ending;
  for (auto _ : state) {
    const auto begun = std::chrono::steady_clock::now();
    auto game = std::make_unique<HeadlessGame>();
    if (!game->ok) {
      state.SkipWithError(game->error.c_str());
      return;
    }
    game->engine.RunFrame(kFrame);
    startMs = std::max(startMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    // Up to the press: the publisher gets ready and the level loads in one of these frames.
    while (game->engine.GetTime().realtimeSinceStartup < kPressAt - 0.5 * kFrame) {
      const double at = CpuSeconds();
      game->engine.RunFrame(kFrame);
      levelLoadMs = std::max(levelLoadMs, (CpuSeconds() - at) * 1000.0);
    }
    if (load == Load::FullStack) game->FillStack();
    if (load == Load::Coins) game->LayCoins();
    // Tweens and pools settle into their steady state before the count starts.
    for (int i = 0; i < 60; ++i) game->engine.RunFrame(kFrame);
    const uint64_t allocationsBefore = AllocationCounter::Count();
    for (int i = 0; i < playFrames; ++i) {
      const double at = CpuSeconds();
      game->engine.RunFrame(kFrame);
      const double spent = CpuSeconds() - at;
      cpu += spent;
      frameUs.push_back(spent * 1e6);
    }
    allocations += AllocationCounter::Count() - allocationsBefore;
    frames += playFrames;
    state.SetIterationTime(cpu);
    ending = game->EndPose();
    game.reset();
  }
  const double simulated = static_cast<double>(frames) * kFrame;
  state.counters["sim_s_per_cpu_s"] = simulated / cpu;
  state.counters["median_us"] = Percentile(frameUs, 0.5);
  state.counters["p99_us"] = Percentile(frameUs, 0.99);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["start_ms"] = startMs;
  state.counters["level_load_ms"] = levelLoadMs;
  state.counters["counting"] = AllocationCounter::Enabled() ? 1.0 : 0.0;
  // Where the ball and the camera ended, exactly: a change here means play changed.
  state.SetLabel(ending);
}

void BM_PlayLevel1(benchmark::State& state) { PlayLevel(state, Load::Plain); }
void BM_PlayLevel1FullStack(benchmark::State& state) { PlayLevel(state, Load::FullStack); }
void BM_PlayLevel1Coins(benchmark::State& state) { PlayLevel(state, Load::Coins); }
BENCHMARK(BM_PlayLevel1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLevel1FullStack)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLevel1Coins)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The level-load frame of a fresh game (the first one of the process reported apart: it pays for
// first touches of memory and code), then every shipped level loaded again the way the replay
// button loads it, timed up to the end of the following frame (the old level's tree goes there).
void BM_LevelLoad(benchmark::State& state) {
  std::vector<double> firstMs;
  std::vector<double> reloadMs;
  double processFirstMs = -1.0;
  for (auto _ : state) {
    auto game = std::make_unique<HeadlessGame>();
    if (!game->ok) {
      state.SkipWithError(game->error.c_str());
      return;
    }
    game->engine.RunFrame(kFrame);
    double loadMs = 0.0;
    while (game->engine.GetTime().realtimeSinceStartup < kPressAt - 0.5 * kFrame) {
      const double at = CpuSeconds();
      game->engine.RunFrame(kFrame);
      loadMs = std::max(loadMs, (CpuSeconds() - at) * 1000.0);
    }
    if (processFirstMs < 0.0) {
      processFirstMs = loadMs;
    } else {
      firstMs.push_back(loadMs);
    }
    SceneObject* hub = game->engine.GetScene().Find("GameManager");
    auto* manager = hub != nullptr ? hub->GetComponent<GameManager>() : nullptr;
    if (manager == nullptr) {
      state.SkipWithError("no GameManager in the scene");
      return;
    }
    const int levels = static_cast<int>(manager->levels.size());
    for (int level = 0; level < levels; ++level) {
      // Replay loads the level before the stored one.
      Prefs::SetInt(prefkeys::kCurrentLevelIndex, (level + 1) % levels);
      const double at = CpuSeconds();
      manager->OnReplayLevelButtonHit();
      game->engine.RunFrame(kFrame);
      reloadMs.push_back((CpuSeconds() - at) * 1000.0);
    }
    game.reset();
  }
  state.counters["process_first_ms"] = processFirstMs;
  state.counters["first_median_ms"] = Percentile(firstMs, 0.5);
  state.counters["first_max_ms"] = firstMs.empty() ? 0.0 : *std::max_element(firstMs.begin(), firstMs.end());
  state.counters["reload_median_ms"] = Percentile(reloadMs, 0.5);
  state.counters["reload_max_ms"] = reloadMs.empty() ? 0.0 : *std::max_element(reloadMs.begin(), reloadMs.end());
  state.SetLabel("goal: every load under 16 ms");
}
BENCHMARK(BM_LevelLoad)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
