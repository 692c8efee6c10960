// A shipped level played headless by scripted input, frame by frame as the game runs it: the main
// scene with the publisher, ads, journal-free desktop SDKs, the interface, tweens and physics,
// level 1 started the way `--level 1` starts it, then 60 s of simulated play with the finger
// weaving left and right. Reported from the play frames only: simulated seconds per CPU second
// (goal at least 1000), CPU microseconds per frame (median and p99) and heap allocations per frame
// (goal 0); the `net_` figures leave out what reading the CPU clock around each frame costs. Also
// measured: start-up to the end of the first frame and the frame that loads the level (goals under
// 100 ms and 16 ms). The same again with 100 items on the stack and with 1,000 coins along the track
// (a trigger each and a mesh holder that spins every frame). And level loads on their own: the
// first of a game, and each shipped level loaded again as "replay" loads it.
// And a level won: the bot's recorded run of level 1 with a full stack, through the end
// platform's payout, the result screen, the gift chest and into the next level's first seconds.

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
#include "kit/LevelBot.h"
#include "level/LevelController.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "player/StackItemMeshController.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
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

// What a pair of CpuSeconds() calls costs by itself (the median of many; a system call each, about
// a microsecond on a virtual machine): every timed frame carries about one such cost.
double ClockCostSeconds() {
  std::vector<double> spans(2001);
  for (double& span : spans) {
    const double at = CpuSeconds();
    span = CpuSeconds() - at;
  }
  std::nth_element(spans.begin(), spans.begin() + 1000, spans.end());
  return spans[1000];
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
  // `bot` plays in place of the script when given (to record a run); otherwise `scriptText` is
  // replayed (the weaving finger when empty). The game starts on user-facing level `level`, or on
  // bonus level `bonus` (1-based) as `rollstack bot --bonus` starts it. The player's store is in
  // memory, or in the file `storePath` when given.
  explicit HeadlessGame(const std::string& scriptText = "", LevelBot* bot = nullptr, int level = 1, int bonus = 0,
                        const std::string& storePath = "")
      : store(OpenStore(storePath)), content(ROLLSTACK_BENCH_CONTENT), bot(bot) {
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
    bool scripted = false;
    if (bot != nullptr) {
      scripted = bot->Attach(engine, input, error);
    } else {
      const std::string text = scriptText.empty() ? WeavingScript(kPressAt + kPlaySeconds + 1.0) : scriptText;
      script = InputScript::ParseReplay("weave", text, input, error);
      if (script != nullptr) engine.AddSystem(script.get());
      scripted = script != nullptr;
    }
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterGameComponents();
    ContentLibrary::SetCurrent(&content);
    ok = scripted && content.LoadScene("scenes/main.json", engine.GetScene(), error) &&
         ValidateSceneData(engine.GetScene(), error) &&
         (bot == nullptr || bot->OnSceneBuilt(engine.GetScene(), content, error));
    if (ok && bonus > 0 && bot == nullptr) {
      Prefs::SetInt(prefkeys::kPlayBonusLevel, 1);
      Prefs::SetInt(prefkeys::kBonusLevelIndex, bonus - 1);
    }
    if (ok) StartOnLevel(engine.GetScene(), bonus > 0 ? 1 : level);
    this->error = error;
  }

  ~HeadlessGame() {
    if (script != nullptr) engine.RemoveSystem(script.get());
    if (bot != nullptr) bot->Detach(engine);
    sdks.reset();
    engine.RemoveSystem(&physics);
    engine.RemoveSystem(&tweens);
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&input);
    ContentLibrary::SetCurrent(nullptr);
    Prefs::Install(nullptr);
  }

  static std::unique_ptr<PreferenceStore> OpenStore(const std::string& path) {
    std::string error;
    std::unique_ptr<PreferenceStore> opened = path.empty() ? nullptr : PreferenceStore::Open(path, error);
    return opened != nullptr ? std::move(opened) : PreferenceStore::OpenInMemory();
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
  LevelBot* bot = nullptr;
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
    // ROLLSTACK_ALLOC_TRACE=1 prints the call stack of every allocation counted here.
    AllocationCounter::SetTracing(std::getenv("ROLLSTACK_ALLOC_TRACE") != nullptr);
    for (int i = 0; i < playFrames; ++i) {
      const double at = CpuSeconds();
      game->engine.RunFrame(kFrame);
      const double spent = CpuSeconds() - at;
      cpu += spent;
      frameUs.push_back(spent * 1e6);
    }
    AllocationCounter::SetTracing(false);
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
  // The same without the clock's own cost, which headless play does not pay.
  const double clock = ClockCostSeconds();
  state.counters["clock_us"] = clock * 1e6;
  state.counters["net_sim_s_per_cpu_s"] = simulated / std::max(cpu - clock * static_cast<double>(frames), 1e-9);
  state.counters["net_median_us"] = Percentile(frameUs, 0.5) - clock * 1e6;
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

// ---- a level won ----------------------------------------------------------------------------

// What a player who declines every offer presses from a won level's result screen to the next
// level: "NO THANKS" or "CONTINUE", and the gift chest's skips.
constexpr const char* kDeclineActions[] = {
    "GameManager.OnNextLevelButtonHit", "GameManager.OnGiftSkipBoostButtonHit",
    "GameManager.OnGiftSkipGiftButtonHit", "GameManager.OnGiftGivenContinueButtonHit",
    "GameManager.OnSkipBonusLevelButtonPressed"};

// The offers a player may take, each a rewarded video: the level's coins doubled, or the skin of a
// full gift chest.
constexpr const char* kCoinsOffer[] = {"GameManager.OnGetMoreCoinsButtonHit"};
constexpr const char* kGiftOffer[] = {"GameManager.OnGiftGetTheGiftButtonHit"};

// How a won level's result screens are met: the offers taken (the rest declined), and the gift
// chest's fill before the level (90 of 100: this win fills it). The player's store is in memory,
// or in a fresh file as the game keeps it (every payout a durable write).
struct Outcome {
  std::span<const char* const> taken;
  int giftProgress = 0;
  bool storeInFile = false;
};

// Where a press reaches a shown button with this action, in screen pixels; false when none shows.
bool FindButton(const std::string& action, Vec2& at) {
  UiDrawList list;
  list.Build(Input::ScreenWidth(), Input::ScreenHeight());
  for (const UiDrawItem& item : list.Items()) {
    const Button* button = item.Graphic().Owner().GetComponentInParent<Button>();
    if (button == nullptr || button->onClickAction != action) continue;
    const glm::vec3 c = item.rect->LocalToCanvas() * glm::vec3(item.rect->LocalRect().Center(), 1.0f);
    const Vec2 centre = Vec2{c.x, c.y} * item.canvas->Scale();
    if (list.ButtonAt(centre) != button) continue;
    at = centre;
    return true;
  }
  return false;
}

GameManager* ManagerOf(HeadlessGame& game) {
  SceneObject* hub = game.engine.GetScene().Find("GameManager");
  return hub != nullptr ? hub->GetComponent<GameManager>() : nullptr;
}

PlayerController* PlayerOf(HeadlessGame& game) {
  SceneObject* ball = game.engine.GetScene().Find("player");
  return ball != nullptr ? ball->GetComponent<PlayerController>() : nullptr;
}

// The frames up to the press, with the stack filled there when asked: the same in the bot's run
// and in every replay of its recording, so the replay plays the bot's run exactly.
void RunToPress(HeadlessGame& game, bool fullStack) {
  game.engine.RunFrame(kFrame);
  while (game.engine.GetTime().realtimeSinceStartup < kPressAt - 0.5 * kFrame) game.engine.RunFrame(kFrame);
  if (fullStack) game.FillStack();
}

// The bot's run of a level (a bonus level when `bonus`), recorded; empty when the bot did not win it.
std::string RecordWonRun(int level, bool fullStack, bool bonus = false) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("rollstack-bench-bot-" + std::to_string(::getpid()) + ".jsonl");
  BotOptions options;
  options.level = level;
  options.bonus = bonus;
  options.seed = kSeed;
  options.recordPath = path.string();
  bool won = false;
  {
    LevelBot bot(options);
    HeadlessGame game("", &bot, level, bonus ? level : 0);
    if (!game.ok) return std::string();
    RunToPress(game, fullStack);
    while (!bot.Result().finished && game.engine.GetTime().realtimeSinceStartup < 250.0) game.engine.RunFrame(kFrame);
    won = bot.Result().won;
  }
  std::ifstream file(path);
  std::stringstream recorded;
  recorded << file.rdbuf();
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return won ? recorded.str() : std::string();
}

// The bot's won run of level 1 with a full stack, recorded once per process.
const std::string& WonRunRecording() {
  static const std::string text = RecordWonRun(1, true);
  return text;
}

// Level 1 played to a win by the bot's recording, with 100 items on the stack: the run, the end
// platform cashing the stack in point by point, the result screen, the gift chest's fill, every
// offer declined, and the next level's first seconds with the finger down. Every frame counts
// except the one that loads the next level (loads may allocate). Also reported: allocations from
// the win to that load.
void PlayLevel1Won(benchmark::State& state, const Outcome& outcome) {
  const std::string& recording = WonRunRecording();
  if (recording.empty()) {
    state.SkipWithError("the bot did not win level 1 with a full stack");
    return;
  }
  const bool tracing = std::getenv("ROLLSTACK_ALLOC_TRACE") != nullptr;
  double cpu = 0.0;
  uint64_t allocations = 0;
  uint64_t levelEndAllocations = 0;
  int64_t frames = 0;
  int points = 0;
  int presses = 0;
  int giftProgress = 0;
  std::string ending;
  const std::filesystem::path storePath = std::filesystem::temp_directory_path() /
                                          ("rollstack-bench-store-" + std::to_string(::getpid()) + ".sqlite");
  const auto removeStore = [&storePath] {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath.string() + suffix, ignored);
  };
  for (auto _ : state) {
    presses = 0;
    removeStore();
    auto game = std::make_unique<HeadlessGame>(recording, nullptr, 1, 0, outcome.storeInFile ? storePath.string() : "");
    GameManager* manager = game->ok ? ManagerOf(*game) : nullptr;
    PlayerController* player = game->ok ? PlayerOf(*game) : nullptr;
    if (manager == nullptr || player == nullptr) {
      state.SkipWithError(game->ok ? "no GameManager or player" : game->error.c_str());
      return;
    }
    Prefs::SetInt(prefkeys::kCurrentGiftProgress, outcome.giftProgress);
    RunToPress(*game, true);
    // The bot presses at about 1.3 s; tweens and pools settle for a second after that.
    while (game->engine.GetTime().realtimeSinceStartup < 2.5) game->engine.RunFrame(kFrame);
    const LevelController* level = manager->currentLevel.Get();
    bool loaded = false;
    int loadFrames = 0;
    auto frame = [&] {
      if (!loaded) points = manager->LevelCoinCount();
      if (tracing) std::fprintf(stderr, "(a frame)\n");
      const uint64_t before = AllocationCounter::Count();
      const double at = CpuSeconds();
      if (tracing) AllocationCounter::SetTracing(true);
      game->engine.RunFrame(kFrame);
      AllocationCounter::SetTracing(false);
      const double spent = CpuSeconds() - at;
      const uint64_t made = AllocationCounter::Count() - before;
      // The next level's load: its frame and the one after (the old level's tree goes, the new
      // one's first-frame hooks run), as BM_LevelLoad times it; not counted.
      if (manager->currentLevel.Get() != level || loadFrames == 1) {
        if (tracing) std::fprintf(stderr, "(the allocations above were the level load's)\n");
        loaded = true;
        level = manager->currentLevel.Get();
        ++loadFrames;
        return;
      }
      cpu += spent;
      allocations += made;
      if (player->playerWon && !loaded) levelEndAllocations += made;
      ++frames;
    };
    const double limit = game->engine.GetTime().realtimeSinceStartup + 150.0;
    while (!player->playerWon && game->engine.GetTime().realtimeSinceStartup < limit) frame();
    // The result screen and the gift chest: take or decline what is offered, a moment after it
    // shows (a video plays in between).
    auto press = [&](const char* action) {
      Vec2 at{};
      if (!FindButton(action, at)) return false;
      game->input.PointerDown(at);
      frame();
      game->input.PointerUp(at);
      ++presses;
      return true;
    };
    int idle = 0;
    while (!loaded && game->engine.GetTime().realtimeSinceStartup < limit) {
      frame();
      if (++idle < 150) continue;
      idle = 0;
      bool pressed = false;
      for (const char* action : outcome.taken) {
        if ((pressed = press(action))) break;
      }
      for (const char* action : kDeclineActions) {
        if (pressed || (pressed = press(action))) break;
      }
    }
    // The next level: a press, then three seconds with the finger held a little to the side.
    game->input.PointerDown(Vec2{0.5f * static_cast<float>(Input::ScreenWidth()), 0.2f * static_cast<float>(Input::ScreenHeight())});
    for (int i = 0; i < 30; ++i) frame();
    game->input.PointerMove(Vec2{0.6f * static_cast<float>(Input::ScreenWidth()), 0.2f * static_cast<float>(Input::ScreenHeight())});
    for (int i = 0; i < 150; ++i) frame();
    if (!loaded) {
      state.SkipWithError("the next level never loaded");
      return;
    }
    state.SetIterationTime(cpu);
    ending = game->EndPose();
    giftProgress = Prefs::GetInt(prefkeys::kCurrentGiftProgress, -1);
    game.reset();
  }
  removeStore();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs_level_end"] = static_cast<double>(levelEndAllocations) / static_cast<double>(state.iterations());
  state.counters["allocs_per_run"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["level_points"] = points;
  state.counters["button_presses"] = presses;
  state.counters["gift_progress"] = giftProgress;
  state.counters["counting"] = AllocationCounter::Enabled() ? 1.0 : 0.0;
  state.SetLabel(ending);
}

void BM_PlayLevel1Won(benchmark::State& state) { PlayLevel1Won(state, Outcome{}); }
// The same with the coins doubled by a video.
void BM_PlayLevel1WonTakingCoins(benchmark::State& state) { PlayLevel1Won(state, Outcome{kCoinsOffer, 0}); }
// The same with the gift chest filled by this win and its skin taken by a video.
void BM_PlayLevel1WonTakingGift(benchmark::State& state) { PlayLevel1Won(state, Outcome{kGiftOffer, 90}); }
// The same with the player's store in a file.
void BM_PlayLevel1WonOnAFileStore(benchmark::State& state) { PlayLevel1Won(state, Outcome{{}, 0, true}); }
BENCHMARK(BM_PlayLevel1Won)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLevel1WonOnAFileStore)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLevel1WonTakingCoins)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLevel1WonTakingGift)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// A level's won run by the bot, as the bot plays it (its own pickups, no filled stack); an empty
// recording when the bot did not win.
struct WonRun {
  int level = 0;
  bool bonus = false;
  std::string recording;
};

// How many levels and bonus levels the main scene lists.
std::pair<int, int> ShippedLevelCounts() {
  HeadlessGame probe;
  GameManager* manager = probe.ok ? ManagerOf(probe) : nullptr;
  if (manager == nullptr) return {0, 0};
  return {static_cast<int>(manager->levels.size()), static_cast<int>(manager->bonusLevels.size())};
}

// Every shipped level's and bonus level's won run, recorded once per process.
const std::vector<WonRun>& EveryWonRun() {
  static const std::vector<WonRun> runs = [] {
    std::vector<WonRun> made;
    const auto [levels, bonusLevels] = ShippedLevelCounts();
    for (int level = 1; level <= levels; ++level) made.push_back(WonRun{level, false, RecordWonRun(level, false)});
    for (int level = 1; level <= bonusLevels; ++level) made.push_back(WonRun{level, true, RecordWonRun(level, false, true)});
    return made;
  }();
  return runs;
}

// What a replay of a won run counted, from a second after the press to three seconds after the
// result buttons show.
struct ReplayCount {
  uint64_t allocations = 0;
  int64_t frames = 0;
  double cpu = 0.0;
  bool won = false;
  std::string error;
};

ReplayCount ReplayWonRun(const WonRun& run, bool tracing) {
  ReplayCount count;
  auto game = std::make_unique<HeadlessGame>(run.recording, nullptr, run.level, run.bonus ? run.level : 0);
  GameManager* manager = game->ok ? ManagerOf(*game) : nullptr;
  PlayerController* player = game->ok ? PlayerOf(*game) : nullptr;
  if (manager == nullptr || player == nullptr) {
    count.error = game->ok ? "no GameManager or player" : game->error;
    return count;
  }
  RunToPress(*game, false);
  while (game->engine.GetTime().realtimeSinceStartup < 2.5) game->engine.RunFrame(kFrame);
  double shownAt = -1.0;
  const double limit = game->engine.GetTime().realtimeSinceStartup + 250.0;
  for (double now = 0.0; now < limit && (shownAt < 0.0 || now < shownAt + 3.0);) {
    const uint64_t before = AllocationCounter::Count();
    const double at = CpuSeconds();
    if (tracing) std::fprintf(stderr, "(a frame of level %d)\n", run.level);
    AllocationCounter::SetTracing(tracing);
    game->engine.RunFrame(kFrame);
    AllocationCounter::SetTracing(false);
    count.cpu += CpuSeconds() - at;
    count.allocations += AllocationCounter::Count() - before;
    ++count.frames;
    now = game->engine.GetTime().realtimeSinceStartup;
    if (shownAt < 0.0 && manager->NextLevelButton && manager->NextLevelButton->Owner().ActiveInHierarchy()) shownAt = now;
  }
  count.won = player->playerWon;
  return count;
}

// "b" for a bonus level, then its number and count: "b2:5".
std::string LevelCount(const WonRun& run, uint64_t allocations) {
  return std::string(run.bonus ? "b" : "") + std::to_string(run.level) + ":" + std::to_string(allocations);
}

// Every shipped level and bonus level played to a win by the bot's recording: pickups, movable
// pieces, curves, jumps, lava and whatever else a level holds, up to three seconds after the
// result buttons show. Every frame from a second after the press counts. The label names the
// levels that allocated, with their counts.
void BM_EveryLevelWon(benchmark::State& state) {
  const std::vector<WonRun>& runs = EveryWonRun();
  const bool tracing = std::getenv("ROLLSTACK_ALLOC_TRACE") != nullptr;
  double cpu = 0.0;
  uint64_t allocations = 0;
  int64_t frames = 0;
  std::string allocating;
  int lost = 0;
  int won = 0;
  for (auto _ : state) {
    allocating.clear();
    lost = 0;
    won = 0;
    for (const WonRun& run : runs) {
      if (run.recording.empty()) {
        ++lost;
        continue;
      }
      const ReplayCount count = ReplayWonRun(run, tracing);
      if (!count.error.empty()) {
        state.SkipWithError(count.error.c_str());
        return;
      }
      cpu += count.cpu;
      allocations += count.allocations;
      frames += count.frames;
      won += count.won ? 1 : 0;
      if (count.allocations > 0) allocating += (allocating.empty() ? "" : " ") + LevelCount(run, count.allocations);
    }
    state.SetIterationTime(cpu);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["levels"] = static_cast<double>(runs.size());
  state.counters["not_won_by_bot"] = lost;
  // The replays that won as the bot did: fewer means a replay went another way.
  state.counters["replays_won"] = won;
  state.counters["counting"] = AllocationCounter::Enabled() ? 1.0 : 0.0;
  state.SetLabel(allocating.empty() ? "no level allocated" : "level:allocations " + allocating);
}
BENCHMARK(BM_EveryLevelWon)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with each replay the first play of a fresh process (this binary started again for it):
// no block that earlier play freed is there for the libraries' heaps or the engine's lists to
// reuse, as when a player starts the game. The child replays the run in $ROLLSTACK_BENCH_REPLAY
// ("<level> <bonus 0|1>", then the recording) and writes "<allocations> <frames> <won>" to the
// same name with ".out" added.
void ReplayFirstInProcess(benchmark::State& state) {
  const std::string path = std::getenv("ROLLSTACK_BENCH_REPLAY");
  std::ifstream in(path);
  WonRun run;
  int bonus = 0;
  in >> run.level >> bonus;
  run.bonus = bonus != 0;
  std::stringstream rest;
  rest << in.rdbuf();
  run.recording = rest.str();
  ReplayCount count;
  for (auto _ : state) count = ReplayWonRun(run, std::getenv("ROLLSTACK_ALLOC_TRACE") != nullptr);
  std::ofstream(path + ".out") << count.allocations << " " << count.frames << " " << (count.won ? 1 : 0) << "\n";
}
[[maybe_unused]] const bool gReplayChild =
    std::getenv("ROLLSTACK_BENCH_REPLAY") != nullptr &&
    benchmark::RegisterBenchmark("BM_ReplayFirstInProcess", &ReplayFirstInProcess)->Iterations(1) != nullptr;

void BM_EveryLevelWonFirstInItsProcess(benchmark::State& state) {
  const std::vector<WonRun>& runs = EveryWonRun();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("rollstack-bench-replay-" + std::to_string(::getpid()) + ".txt")).string();
  uint64_t allocations = 0;
  int64_t frames = 0;
  int won = 0;
  std::string allocating;
  std::error_code ignored;
  for (auto _ : state) {
    for (const WonRun& run : runs) {
      if (run.recording.empty()) continue;
      std::ofstream(path, std::ios::trunc) << run.level << " " << (run.bonus ? 1 : 0) << "\n" << run.recording;
      const std::string command = "ROLLSTACK_BENCH_REPLAY='" + path + "' '" + self +
                                  "' --benchmark_filter='^BM_ReplayFirstInProcess/' >/dev/null";
      std::filesystem::remove(path + ".out", ignored);
      uint64_t made = 0;
      int64_t counted = 0;
      int replayWon = 0;
      if (std::system(command.c_str()) != 0 || !(std::ifstream(path + ".out") >> made >> counted >> replayWon)) {
        state.SkipWithError("a replay process failed");
        break;
      }
      allocations += made;
      frames += counted;
      won += replayWon;
      if (made > 0) allocating += (allocating.empty() ? "" : " ") + LevelCount(run, made);
    }
  }
  std::filesystem::remove(path, ignored);
  std::filesystem::remove(path + ".out", ignored);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["replays_won"] = won;
  state.SetLabel(allocating.empty() ? "no level allocated" : "level:allocations " + allocating);
}
BENCHMARK(BM_EveryLevelWonFirstInItsProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

// The level-load frame of a fresh game (the first one of the process reported apart: it pays for
// first touches of memory and code), then every shipped level and bonus level loaded the way the
// replay button loads it, timed up to the end of the following frame (the old level's tree goes
// there). A level file is read once per process, when the level is first wanted: the game reads
// the next one in a frame of the start screen (or of the spinner, for the first); here every file
// is read before the replays, and that read is reported apart (read_*_ms). The first game's
// replays are each level's first load in the process, with only its file read ahead (the idle
// frames that make its track ahead are BM_LevelFirstLoad's): reported apart as first_in_process_*,
// with the worst level in the label; the later games' replays are reloads (reload_*).
void BM_LevelLoad(benchmark::State& state) {
  std::vector<double> firstMs;
  std::vector<double> firstInProcessMs;
  std::vector<double> reloadMs;
  std::vector<double> readMs;
  double processFirstMs = -1.0;
  std::string worstFirst;
  double worstFirstMs = 0.0;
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
    const bool firstGame = processFirstMs < 0.0;
    if (firstGame) {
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
    for (const auto* list : {&manager->levels, &manager->bonusLevels}) {
      for (const DeferredTemplateRef& level : *list) {
        if (level.Built() != nullptr) continue;
        std::string error;
        const double at = CpuSeconds();
        if (level.Get(error) == nullptr) {
          state.SkipWithError(error.c_str());
          return;
        }
        readMs.push_back((CpuSeconds() - at) * 1000.0);
      }
    }
    const int levels = static_cast<int>(manager->levels.size());
    const int bonusLevels = static_cast<int>(manager->bonusLevels.size());
    for (int i = 0; i < levels + bonusLevels; ++i) {
      const bool bonus = i >= levels;
      if (bonus) {
        Prefs::SetInt(prefkeys::kPlayBonusLevel, 1);
        Prefs::SetInt(prefkeys::kBonusLevelIndex, i - levels);
      }
      // Replay loads the level before the stored one.
      Prefs::SetInt(prefkeys::kCurrentLevelIndex, (i + 1) % levels);
      const double at = CpuSeconds();
      manager->OnReplayLevelButtonHit();
      game->engine.RunFrame(kFrame);
      const double ms = (CpuSeconds() - at) * 1000.0;
      (firstGame ? firstInProcessMs : reloadMs).push_back(ms);
      if (firstGame && ms > worstFirstMs) {
        worstFirstMs = ms;
        worstFirst = std::string(bonus ? "bonus " : "level ") + std::to_string(bonus ? i - levels + 1 : i + 1);
      }
    }
    game.reset();
  }
  state.counters["process_first_ms"] = processFirstMs;
  state.counters["first_median_ms"] = Percentile(firstMs, 0.5);
  state.counters["first_max_ms"] = firstMs.empty() ? 0.0 : *std::max_element(firstMs.begin(), firstMs.end());
  state.counters["first_in_process_median_ms"] = Percentile(firstInProcessMs, 0.5);
  state.counters["first_in_process_max_ms"] = worstFirstMs;
  state.counters["reload_median_ms"] = Percentile(reloadMs, 0.5);
  state.counters["reload_max_ms"] = reloadMs.empty() ? 0.0 : *std::max_element(reloadMs.begin(), reloadMs.end());
  state.counters["read_median_ms"] = Percentile(readMs, 0.5);
  state.counters["read_max_ms"] = readMs.empty() ? 0.0 : *std::max_element(readMs.begin(), readMs.end());
  state.SetLabel("goal: every load under 16 ms; worst first in process: " + worstFirst);
}
BENCHMARK(BM_LevelLoad)->Iterations(6)->Unit(benchmark::kMillisecond);

// ---- each level's first load in a process of its own -----------------------------------------

constexpr const char* kFirstLoadFlag = "--first-load";

// What one first load cost: the frame that built the level, the frame after it (the new level's
// first-frame hooks run in the load's own frame; the next one is the first plain start-screen
// frame), and the worst idle frame before the load (the file's read and the geometry made ahead).
struct FirstLoad {
  double loadMs = -1.0;
  double nextMs = -1.0;
  double idleMs = 0.0;
};

// Times the frame that builds the level; returns it in milliseconds.
double TimedFrame(HeadlessGame& game) {
  const double at = CpuSeconds();
  game.engine.RunFrame(kFrame);
  return (CpuSeconds() - at) * 1000.0;
}

// In a fresh process, as a player starts the game on this level (a bonus level when `bonus`): the
// spinner's idle frames read the file and make the geometry ahead, then the load frame.
bool PreparedFirstLoad(HeadlessGame& game, GameManager& manager, FirstLoad& cost) {
  while (game.engine.GetTime().realtimeSinceStartup < kPressAt - 0.5 * kFrame) {
    const double ms = TimedFrame(game);
    if (cost.loadMs >= 0.0) {
      cost.nextMs = ms;
      return true;
    }
    if (manager.currentLevel) {
      cost.loadMs = ms;
    } else if (game.engine.GetTime().frameCount > 1) {
      cost.idleMs = std::max(cost.idleMs, ms);  // the first frame is the start-up's
    }
  }
  return false;
}

// The same level loaded first in a process that stands on another level, with only its file read
// (not its geometry): as the game loads a level whose start screen was left at once, before its
// idle frames could make anything ahead. The replay button's load, timed to the end of its frame.
bool UnpreparedFirstLoad(HeadlessGame& game, GameManager& manager, int level, int bonus, FirstLoad& cost) {
  while (!manager.currentLevel && game.engine.GetTime().realtimeSinceStartup < kPressAt) game.engine.RunFrame(kFrame);
  if (!manager.currentLevel) return false;
  game.engine.RunFrame(kFrame);
  std::string error;
  const DeferredTemplateRef& file = bonus > 0 ? manager.bonusLevels[static_cast<size_t>(bonus - 1)]
                                              : manager.levels[static_cast<size_t>(level - 1)];
  const double at = CpuSeconds();
  if (file.Get(error) == nullptr) return false;
  cost.idleMs = (CpuSeconds() - at) * 1000.0;
  if (bonus > 0) {
    Prefs::SetInt(prefkeys::kPlayBonusLevel, 1);
    Prefs::SetInt(prefkeys::kBonusLevelIndex, bonus - 1);
  }
  // Replay loads the level before the stored one.
  Prefs::SetInt(prefkeys::kCurrentLevelIndex, level % static_cast<int>(manager.levels.size()));
  const double loadAt = CpuSeconds();
  manager.OnReplayLevelButtonHit();
  game.engine.RunFrame(kFrame);
  cost.loadMs = (CpuSeconds() - loadAt) * 1000.0;
  cost.nextMs = TimedFrame(game);
  return true;
}

// The child's side: prints "first load LOAD NEXT IDLE" in milliseconds.
int RunFirstLoad(int level, int bonus, bool prepared) {
  // Unprepared, the process first stands on another normal level.
  const int start = prepared ? level : (level == 1 || bonus > 0 ? 2 : 1);
  HeadlessGame game("", nullptr, start, prepared ? bonus : 0);
  GameManager* manager = game.ok ? ManagerOf(game) : nullptr;
  if (manager == nullptr) {
    std::fprintf(stderr, "%s\n", game.ok ? "no GameManager" : game.error.c_str());
    return 1;
  }
  FirstLoad cost;
  const bool done = prepared ? PreparedFirstLoad(game, *manager, cost)
                             : UnpreparedFirstLoad(game, *manager, level, bonus, cost);
  if (!done) return 1;
  std::printf("first load %.4f %.4f %.4f\n", cost.loadMs, cost.nextMs, cost.idleMs);
  return 0;
}

// Runs this benchmark binary again as `--first-load LEVEL BONUS PREPARED`; false when it failed.
bool SpawnFirstLoad(int level, int bonus, bool prepared, FirstLoad& cost) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' " + kFirstLoadFlag + " " + std::to_string(level) + " " +
                              std::to_string(bonus) + " " + (prepared ? "1" : "0") + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  // The audio device's log line comes first on the same output.
  char line[256];
  int read = 0;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    if (read != 3) read = std::sscanf(line, "first load %lf %lf %lf", &cost.loadMs, &cost.nextMs, &cost.idleMs);
  }
  return ::pclose(pipe) == 0 && read == 3;
}

// Every shipped level and bonus level loaded for the first time in a fresh process: nothing of it
// is cached, and most code and data it touches are touched for the first time. Prepared (argument
// 1): the game started on it, so the spinner's idle frames read its file and made its geometry
// ahead, as they do for every level whose start screen waits a moment before the touch.
// Unprepared (0): loaded by replay in a process standing on another level, with only its file
// read (a level whose start screen was left at once). Reported: the worst load frame and its
// level, the median, the worst frame after a load and the worst idle frame before it (the read,
// or the read and the geometry made ahead); ROLLSTACK_LOAD_LIST=1 prints each level's figures.
void BM_LevelFirstLoad(benchmark::State& state) {
  const bool prepared = state.range(0) == 1;
  const auto [levels, bonusLevels] = ShippedLevelCounts();
  std::vector<double> loadMs;
  double worstMs = 0.0;
  double nextMaxMs = 0.0;
  double idleMaxMs = 0.0;
  std::string worst;
  for (auto _ : state) {
    for (int i = 0; i < levels + bonusLevels; ++i) {
      const bool bonus = i >= levels;
      const int level = bonus ? i - levels + 1 : i + 1;
      const std::string name = std::string(bonus ? "bonus " : "level ") + std::to_string(level);
      FirstLoad cost;
      if (!SpawnFirstLoad(bonus ? 1 : level, bonus ? level : 0, prepared, cost)) {
        state.SkipWithError(("the first load of " + name + " failed").c_str());
        return;
      }
      if (std::getenv("ROLLSTACK_LOAD_LIST") != nullptr) {
        std::fprintf(stderr, "%s: load %.2f ms, next frame %.2f ms, idle frame %.2f ms\n", name.c_str(), cost.loadMs,
                     cost.nextMs, cost.idleMs);
      }
      loadMs.push_back(cost.loadMs);
      nextMaxMs = std::max(nextMaxMs, cost.nextMs);
      idleMaxMs = std::max(idleMaxMs, cost.idleMs);
      if (cost.loadMs > worstMs) {
        worstMs = cost.loadMs;
        worst = name;
      }
    }
  }
  state.counters["levels"] = levels + bonusLevels;
  state.counters["load_max_ms"] = worstMs;
  state.counters["load_median_ms"] = Percentile(loadMs, 0.5);
  state.counters["next_frame_max_ms"] = nextMaxMs;
  state.counters["idle_frame_max_ms"] = idleMaxMs;
  state.SetLabel("goal: every load under 16 ms; worst: " + worst);
}
BENCHMARK(BM_LevelFirstLoad)->ArgName("prepared")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == kFirstLoadFlag) {
    return RunFirstLoad(std::atoi(argv[2]), std::atoi(argv[3]), std::string(argv[4]) == "1");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
