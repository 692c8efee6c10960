#include "platform/shell/CommandLine.h"

#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoRegistry.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <regex>

namespace rs {

namespace {

constexpr int kMinWindow = 64;
constexpr int kMaxWindow = 16384;

// "540x1170" into its two numbers; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  static const std::regex pattern(R"(^\s*(\d{1,5})\s*[xX]\s*(\d{1,5})\s*$)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return false;
  width = std::stoi(match[1].str());
  height = std::stoi(match[2].str());
  return true;
}

std::string CheckWindowSize(const std::string& text) {
  int w = 0;
  int h = 0;
  if (!ParseWindowSize(text, w, h)) return "expected WIDTHxHEIGHT in pixels, e.g. 540x1170, got \"" + text + "\"";
  if (w < kMinWindow || h < kMinWindow || w > kMaxWindow || h > kMaxWindow) {
    return "window sides must be from " + std::to_string(kMinWindow) + " to " + std::to_string(kMaxWindow) +
           " pixels, got " + text;
  }
  return {};
}

std::string CheckPng(const std::string& path) {
  const std::string ext = ".png";
  if (path.size() <= ext.size() || path.compare(path.size() - ext.size(), ext.size(), ext) != 0) {
    return "the screenshot is written as PNG: give a file name ending in .png, got \"" + path + "\"";
  }
  return {};
}

void Usage(const CLI::App& app, const std::string& message, std::ostream& err) {
  err << "rollstack: " << message << "\n" << app.help();
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err) {
  RegisterBuiltInDemos();
  CLI::App app{"Rollstack: roll the ball down the track, stack what you pick up.", "rollstack"};
  app.set_version_flag("--version", "rollstack " + options.version);

  std::string window;
  uint64_t seed = 0;
  app.add_flag("--headless", options.headless, "No window, GL or audio device; runs as fast as the CPU allows");
  auto* frames = app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::Range(1, 1 << 30));
  auto* seconds = app.add_option("--seconds", options.seconds, "Stop after S seconds")->check(CLI::PositiveNumber);
  frames->excludes(seconds);
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random numbers (default: from the clock)")
                         ->check(CLI::NonNegativeNumber);
  app.add_option("--prefs", options.prefsPath, "The preference store file");
  auto* data = app.add_option("--data", options.dataDir, "The content folder")->check(CLI::ExistingDirectory);
  app.add_option("--window", window, "Window size WIDTHxHEIGHT (default 540x1170)")
      ->check(CLI::Validator(CheckWindowSize, "WxH"));
  app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  app.add_option("--screenshot", options.screenshotPath,
                 "Write the last frame to FILE.png (with --frames N; 30 frames by default)")
      ->check(CLI::Validator(CheckPng, "FILE.png"));
  app.add_option("--demo", options.demo, "Run a demo scene")->check(CLI::IsMember(DemoRegistry::Names()));
  app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));

  double publisherDelay = 0.0;
  int level = 0;
  app.add_option("--journal", options.journalPath, "Write the SDK, preference, sound and haptic journal to FILE (JSON lines)");
  auto* delayOption = app.add_option("--publisher-delay", publisherDelay, "Seconds before the publisher SDK is ready (default 0.5)")
                          ->check(CLI::Range(0.0, 3600.0));
  app.add_option("--publisher-fail", options.publisherFail, "Make the publisher's start-up fail with this error name");
  app.add_option("--ads", options.adsMode, "Ad network fault mode: normal, no-fill, show-failed, rewarded-after-closed, "
                                           "closed-without-reward, rewarded-twice, flapping")
      ->check(CLI::IsMember({"normal", "no-fill", "show-failed", "rewarded-after-closed", "closed-without-reward",
                             "rewarded-twice", "flapping"}));
  app.add_option("--input", options.inputScript, "Replay pointer events from FILE (JSON lines)")->check(CLI::ExistingFile);
  app.add_option("--record", options.recordScript, "Record the live pointer events to FILE (JSON lines)");
  auto* levelOption = app.add_option("--level", level, "Start on level N (1-based) instead of the stored progress")
                          ->check(CLI::Range(1, 1000000));
  app.add_flag("--physics-debug", options.physicsDebug, "Draw collider outlines");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      out << (dynamic_cast<const CLI::CallForVersion*>(&e) != nullptr ? e.what() : app.help()) << "\n";
      return 0;
    }
    Usage(app, e.what(), err);
    return kExitUsage;
  }

  if (options.headless && !options.screenshotPath.empty()) {
    Usage(app, "--screenshot needs a window: drop --headless (on a machine without a display, run under xvfb-run)", err);
    return kExitUsage;
  }
  if (!window.empty()) ParseWindowSize(window, options.windowWidth, options.windowHeight);
  if (seedOption->count() > 0) options.seed = seed;
  if (delayOption->count() > 0) options.publisherDelay = publisherDelay;
  if (levelOption->count() > 0) options.level = level;
  if (!options.inputScript.empty() && !options.recordScript.empty()) {
    Usage(app, "--input and --record cannot be used together", err);
    return kExitUsage;
  }
  if (data->count() == 0) {
    const char* env = std::getenv("ROLLSTACK_CONTENT");
    if (env != nullptr && *env != '\0') options.dataDir = env;
  }
  return std::nullopt;
}

}  // namespace rs
