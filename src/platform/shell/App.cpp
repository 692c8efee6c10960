#include "platform/shell/App.h"

#include "platform/core/ContentFolder.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Input.h"
#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/ClearScreenSystem.h"
#include "platform/shell/DemoRegistry.h"
#include "platform/shell/FramePacer.h"
#include "platform/shell/Screenshot.h"
#include "platform/shell/SdkOverlays.h"
#include "platform/sdk/DesktopAdMediation.h"
#include "platform/shell/Window.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"
#ifdef ROLLSTACK_HAS_RENDER
#include "platform/render/RenderSystem.h"
#endif
#ifdef ROLLSTACK_HAS_PHYSICS
#include "platform/physics/PhysicsWorld.h"
#endif

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace rs {

namespace {
// Lends the run's input system to ActiveInput() for as long as the run lasts.
class ActiveInputScope {
 public:
  ActiveInputScope(InputSystem*& slot, InputSystem& input) : slot_(slot) { slot_ = &input; }
  ~ActiveInputScope() { slot_ = nullptr; }
  ActiveInputScope(const ActiveInputScope&) = delete;
  ActiveInputScope& operator=(const ActiveInputScope&) = delete;

 private:
  InputSystem*& slot_;
};
}  // namespace

namespace {

// Frames a screenshot run draws when no limit is given: enough for tweens and fades to settle.
constexpr int kScreenshotFrames = 30;
constexpr ColorRGBA kClearColor{0.42f, 0.71f, 0.96f, 1.0f};

void SetUpLogging(const std::string& level) {
  if (spdlog::get("rollstack") == nullptr) {
    log::Init(level);
  } else {
    spdlog::set_level(spdlog::level::from_str(level));
  }
}

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void RegisterComponentTypes() {
  RegisterUiComponents();
  RegisterAudioComponents();
#ifdef ROLLSTACK_HAS_RENDER
  RegisterRenderComponents();
#endif
}

#if defined(ROLLSTACK_HAS_RENDER) && defined(ROLLSTACK_HAS_PHYSICS)
// --physics-debug: the current physics world's collider outlines, while its debug view is on.
void DrawPhysicsDebugView(RenderSystem& render) {
  render.SetDebugLineSource([](DebugLines& out) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr || !world->DebugViewEnabled()) return;
    world->EmitDebugLines([&out](const Vec3& from, const Vec3& to, const ColorRGBA& color) { out.Add(from, to, color); });
  });
}
#endif

// F6: the simulated ad network's next fault mode, to try the game's answers to each by hand.
void CycleAdsMode() {
  DesktopAdMediation* ads = SdkOverlays::InstalledDesktopAds();
  if (ads == nullptr) {
    log::info("F6: no desktop ad network is installed (the game is not running)");
    return;
  }
  log::info("F6: ads mode is now {}", AdsModeName(ads->CycleMode()));
}

// Quit on the window closing or Escape; pointer and resize events go where they belong. While a
// script replays, the window's own pointer is left out: a person watching must not change the run.
bool PumpEvents(InputSystem& input, const Window& window, bool pointerFromWindow) {
  SDL_Event event;
  bool quit = false;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) quit = true;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) quit = true;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F6 && event.key.repeat == 0) CycleAdsMode();
    if (!pointerFromWindow) continue;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.FocusLost();
    input.HandleEvent(event, window.Size(), window.PixelSize());
  }
  return quit;
}

// Without a display SDL falls back to its offscreen driver: no window, every core busy, and a run
// that never ends. That driver (or the dummy one) is used only when SDL_VIDEODRIVER asks for it.
std::string NoDisplayProblem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return {};
  if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return {};
  const char* display = SDL_getenv("DISPLAY");
  const std::string why = display == nullptr || *display == '\0' ? "DISPLAY is not set" : std::string("DISPLAY is ") + display;
  return "no display to open the window on (" + why +
         "): set DISPLAY, run under xvfb-run, or pass --headless";
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

bool App::LimitReached(int framesRun, double secondsRun) const {
  int frameLimit = options_.frames;
  if (frameLimit == 0 && options_.seconds <= 0.0 && !options_.screenshotPath.empty()) frameLimit = kScreenshotFrames;
  if (frameLimit > 0 && framesRun >= frameLimit) return true;
  // A hair of slack: summed frame deltas fall just short of round times.
  return options_.seconds > 0.0 && secondsRun + 1e-9 >= options_.seconds;
}

int App::Run(std::ostream& err) {
  SetUpLogging(options_.logLevel);
  const uint64_t seed = options_.seed.value_or(ClockSeed());
  Random::Seed(seed);
  log::info("rollstack {}: random seed {} (repeat a run with --seed {})", options_.version, seed, seed);

  std::error_code ec;
  if (options_.dataDir.empty() || !std::filesystem::is_directory(options_.dataDir, ec)) {
    err << "rollstack: content folder \"" << options_.dataDir
        << "\" not found: pass --data DIR or set ROLLSTACK_CONTENT to the game's content folder\n";
    return kExitFailure;
  }
  // Sprites, sounds, materials and meshes all load from the one content folder.
  ContentFolder::Set(options_.dataDir);
  RegisterComponentTypes();
  RegisterBuiltInDemos();
  return options_.headless ? RunHeadless(err) : RunWindowed(err);
}

bool App::Start(Engine& engine, std::string& error) {
  if (onStart && !onStart(engine, error)) return false;
  if (buildScene && options_.demo.empty()) return buildScene(engine, error);
  const std::string name = options_.demo.empty() ? DemoRegistry::kDefault : options_.demo;
  const DemoRegistry::Demo* demo = DemoRegistry::Find(name);
  if (demo == nullptr) {
    error = "no demo called \"" + name + "\"";
    return false;
  }
  log::info("demo \"{}\": {}", demo->name, demo->description);
  return demo->build(engine.GetScene(), error);
}

int App::RunHeadless(std::ostream& err) {
  EngineDef def;
  def.headless = true;
  def.simulatedClock = true;
  def.editorRun = options_.editor;
  Engine engine(def);
  AudioDevice audio(AudioDeviceDef{.silent = true});
  InputSystem input;
  ActiveInputScope activeInput(input_, input);
  UiSystem ui;
  engine.AddSystem(&input);
  engine.AddSystem(&ui);
  Input::SetScreenSize(options_.windowWidth, options_.windowHeight);

  std::string error;
  // As in a windowed run: the stop hook runs on every way out once the start hook has run.
  struct StopAtExit {
    Engine& engine;
    const App::StopHook& onStop;
    ~StopAtExit() {
      if (onStop) onStop(engine);
    }
  } stopAtExit{engine, onStop};
  if (!Start(engine, error)) {
    err << "rollstack: " << error << "\n";
    return kExitFailure;
  }
  int frames = 0;
  while (!engine.QuitRequested() && !LimitReached(frames, engine.GetTime().realtimeSinceStartup)) {
    engine.RunFrame(FramePacer::FixedStep(engine.GetTime().targetFrameRate));
    ++frames;
  }
  log::info("headless run done: {} frames, {:.2f} s simulated", frames, engine.GetTime().realtimeSinceStartup);
  return 0;
}

int App::RunWindowed(std::ostream& err) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err << "rollstack: cannot start the video system: " << SDL_GetError()
        << " (set DISPLAY, run under xvfb-run, or use --headless)\n";
    return kExitFailure;
  }
  struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
  } sdlQuit;
  if (std::string problem = NoDisplayProblem(); !problem.empty()) {
    err << "rollstack: " << problem << "\n";
    return kExitFailure;
  }

  std::string error;
  WindowDef windowDef;
  windowDef.width = options_.windowWidth;
  windowDef.height = options_.windowHeight;
  windowDef.fullscreen = options_.fullscreen;
  std::unique_ptr<Window> window = Window::Create(windowDef, error);
  if (window == nullptr) {
    err << "rollstack: " << error << "\n";
    return kExitFailure;
  }
  AudioDevice audio;
  CanvasRenderer canvas;
  if (!canvas.Init(options_.dataDir, error)) {
    err << "rollstack: " << error << "\n";
    return kExitFailure;
  }
  InputSystem input;
  ActiveInputScope activeInput(input_, input);
  UiSystem ui;
  ui.SetRenderer(&canvas);
  ClearScreenSystem clear(kClearColor);
#ifdef ROLLSTACK_HAS_RENDER
  RenderSystem render;
  if (!render.InitGl(error)) {
    err << "rollstack: the 3D renderer cannot start: " << error << "\n";
    return kExitFailure;
  }
  // The renderer frees its GL objects while the window's context is still current.
  struct RenderShutdown {
    RenderSystem& render;
    ~RenderShutdown() { render.ShutdownGl(); }
  } renderShutdown{render};
#ifdef ROLLSTACK_HAS_PHYSICS
  if (options_.physicsDebug) DrawPhysicsDebugView(render);
#endif
#endif

  const FrameTimeBase timeBase = FramePacer::TimeBaseFor(options_);
  if (timeBase == FrameTimeBase::FixedStep) log::info("the window replays {} on a fixed frame step", options_.inputScript);
  EngineDef def;
  def.headless = false;
  def.simulatedClock = timeBase == FrameTimeBase::FixedStep;
  def.editorRun = options_.editor;
  Engine engine(def);
  engine.AddSystem(&input);
#ifdef ROLLSTACK_HAS_RENDER
  engine.AddSystem(&render);
#else
  engine.AddSystem(&clear);
#endif
  engine.AddSystem(&ui);

  // The stop hook runs on every way out once the start hook has run, a failed start included,
  // so what it installed into the engine goes while the engine still exists. The ad video and
  // rating dialog leave the SDKs before it takes the SDKs down.
  SdkOverlays overlays;
  struct StopAtExit {
    Engine& engine;
    SdkOverlays& overlays;
    const App::StopHook& onStop;
    ~StopAtExit() {
      engine.RemoveSystem(&overlays);
      overlays.Detach();
      if (onStop) onStop(engine);
    }
  } stopAtExit{engine, overlays, onStop};
  if (!Start(engine, error)) {
    err << "rollstack: " << error << "\n";
    return kExitFailure;
  }
  // Drawn over everything and taking all input while they show; after the UiSystem in the frame.
  if (overlays.Attach(engine)) engine.AddSystem(&overlays);

  FramePacer pacer(timeBase);
  int frames = 0;
  bool quit = false;
  while (!quit && !engine.QuitRequested()) {
    const double delta = pacer.BeginFrame(engine.GetTime().targetFrameRate);
    quit = PumpEvents(input, *window, options_.inputScript.empty());
    const Vec2 pixels = window->PixelSize();
    Input::SetScreenSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    clear.SetViewport(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
#ifdef ROLLSTACK_HAS_RENDER
    render.SetViewport(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
#endif
    engine.RunFrame(delta);
    ++frames;
    const bool last = LimitReached(frames, engine.GetTime().realtimeSinceStartup);
    if (last && !options_.screenshotPath.empty()) {
      if (!Screenshot::SaveBackBuffer(options_.screenshotPath, static_cast<int>(pixels.x), static_cast<int>(pixels.y), error)) {
        err << "rollstack: " << error << "\n";
        return kExitFailure;
      }
      log::info("screenshot written to {}", options_.screenshotPath);
    }
    window->Swap();
    if (last) break;
    pacer.EndFrame(engine.GetTime().targetFrameRate);
  }
  return 0;
}

}  // namespace rs
