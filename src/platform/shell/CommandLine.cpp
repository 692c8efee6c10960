/*
 * Turns argv into AppOptions with CLI11 in two passes. While parsing, validators judge an option
 * by its own text, and the values land in AppOptions or, when they need another step, in
 * RawValues. Finish then applies the rules that span several options and carries the raw values
 * over. A fault in either pass ends in the same usage printout and exit status. One table of
 * subcommands drives the parser, the help footer and the check for options a run would ignore, so
 * a new subcommand or option has to be entered there to be accepted.
 */
#include "platform/shell/CommandLine.h"

#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoRegistry.h"
#include "platform/shell/OptionChecks.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace rs {

namespace {

namespace checks = option_checks;

// Inclusive limits for each side. The upper one is tighter than the five digits the size pattern
// lets through: 20000x600 parses but is out of range.
constexpr int kMinWindow = 64;
constexpr int kMaxWindow = 16384;

// The subcommands: the words after the name and the options that mean something to them.
struct Subcommand {
  const char* name;
  const char* description;
  /// Empty when the subcommand takes no words.
  const char* words;
  // Compared as text with CLI::Option::get_name(), so each entry must be the long name with its
  // dashes, exactly as passed to add_option or add_flag.
  std::vector<std::string> options;
};

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> subcommands{
      {"prefs", "Look at or edit the preference store", "list | get KEY | set KEY VALUE | reset | help",
       {"--prefs", "--log-level"}},
      {"events", "Print the analytics design events stored beside the preferences", "", {"--prefs", "--log-level"}},
  };
  return subcommands;
}

// What a demo makes use of; every other option would be ignored by it, so it is refused.
const std::vector<std::string>& DemoOptions() {
  static const std::vector<std::string> options{"--headless", "--frames",     "--seconds", "--seed",
                                                "--data",     "--window",     "--fullscreen",
                                                "--screenshot", "--demo",     "--log-level"};
  return options;
}

// "540x1170" into its two numbers; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // Five digits at most keep std::stoi far from overflow (99999 is the largest value). Blanks
  // around the numbers and a capital X are accepted; a sign or a fraction is not.
  static const std::regex pattern(R"(^\s*(\d{1,5})\s*[xX]\s*(\d{1,5})\s*$)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return false;
  width = std::stoi(match[1].str());
  height = std::stoi(match[2].str());
  return true;
}

// Like the other checks here, it returns an empty string to accept and the message to refuse,
// which is the convention of CLI::Validator. "100000x600" fails the pattern and gets the format
// message, while "63x1170" parses and gets the range message.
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

std::string CheckScreenshot(const std::string& path) {
  const std::string ext = ".png";
  // The length test comes first so that the subtraction cannot wrap below zero for a short path.
  // It also refuses a bare ".png", whose 4 characters leave no file name. The comparison is
  // case-sensitive: "shot.PNG" is refused.
  if (path.size() <= ext.size() || path.compare(path.size() - ext.size(), ext.size(), ext) != 0) {
    return "the screenshot is written as PNG: give a file name ending in .png, got \"" + path + "\"";
  }
  return checks::CheckOutputFile(path);
}

// The name becomes the value's placeholder in the help text, as in "FILE" or "WxH".
CLI::Validator Check(std::function<std::string(const std::string&)> check, const std::string& name) {
  return CLI::Validator(std::move(check), name);
}

// The rule is captured by value because the validator runs later, during parsing, when the
// argument is gone.
CLI::Validator Number(checks::NumberRule rule, const std::string& name) {
  return Check([rule](const std::string& text) { return checks::CheckNumber(text, rule); }, name);
}

// Unnamed: the check that follows it (a folder, an existing file) names the value in the help.
const CLI::Validator& PathGiven() {
  static const CLI::Validator validator = Check(checks::CheckPathGiven, "");
  return validator;
}

const CLI::Validator& OutputFile() {
  static const CLI::Validator validator = Check(checks::CheckOutputFile, "FILE");
  return validator;
}

// Values that need a step after parsing (optional ones, the window's two numbers, the seed).
struct RawValues {
  std::string window;
  std::string seed;
  double publisherDelay = 0.0;
  int level = 0;
};

// Binds options by reference: `options` and `raw` must stay alive until parsing is over, since
// CLI11 writes to them then.
void AddRunOptions(CLI::App& app, AppOptions& options, RawValues& raw) {
  app.add_flag("--headless", options.headless, "No window, GL or audio device; runs as fast as the CPU allows");
  auto* frames = app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::Range(1, 1 << 30));
  auto* seconds = app.add_option("--seconds", options.seconds, "Stop after S seconds")
                      ->check(Number({.min = 0.0, .minExclusive = true, .max = std::nullopt, .unit = "seconds"}, "S"));
  // Giving both limits is a parse error, whichever comes first on the line.
  frames->excludes(seconds);
  app.add_option("--seed", raw.seed, "Seed of the random numbers (default: from the clock)")
      ->check(Check([](const std::string& text) { return checks::CheckSeed(text); }, "N"));
  // The placeholder is set by hand because PathGiven() has no name and no named check follows it
  // here.
  app.add_option("--prefs", options.prefsPath, "The preference store file")->check(PathGiven())->type_name("FILE");
  auto* data = app.add_option("--data", options.dataDir, "The content folder")->check(PathGiven());
  data->check(CLI::ExistingDirectory);
  app.add_option("--window", raw.window, "Window size WIDTHxHEIGHT (default 540x1170)")
      ->check(Check(CheckWindowSize, "WxH"));
  app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  app.add_option("--screenshot", options.screenshotPath,
                 "Write the last frame to FILE.png (with --frames N; 30 frames by default)")
      ->check(Check(CheckScreenshot, "FILE.png"));
  // The list of names is read now, not at parse time, so a demo has to be registered before this
  // call to be accepted.
  app.add_option("--demo", options.demo, "Run a demo scene")->check(CLI::IsMember(DemoRegistry::Names()));
  app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
}

void AddGameOptions(CLI::App& app, AppOptions& options, RawValues& raw) {
  app.add_option("--journal", options.journalPath, "Write the SDK, preference, sound and haptic journal to FILE (JSON lines)")
      ->check(OutputFile());
  // Zero is allowed here, unlike for --seconds, where the lower bound is exclusive.
  app.add_option("--publisher-delay", raw.publisherDelay, "Seconds before the publisher SDK is ready (default 0.5)")
      ->check(Number({.min = 0.0, .minExclusive = false, .max = 3600.0, .unit = "seconds"}, "S"));
  app.add_option("--publisher-fail", options.publisherFail, "Make the publisher's start-up fail with this error name");
  app.add_option("--ads", options.adsMode, "Ad network fault mode: normal, no-fill, show-failed, rewarded-after-closed, "
                                           "closed-without-reward, rewarded-twice, flapping")
      ->check(CLI::IsMember({"normal", "no-fill", "show-failed", "rewarded-after-closed", "closed-without-reward",
                             "rewarded-twice", "flapping"}));
  app.add_option("--videos", options.videos,
                 "The simulated ad video answers itself: accept (watched to its reward) or decline (closed early)")
      ->check(CLI::IsMember({"accept", "decline"}));
  app.add_option("--input", options.inputScript, "Replay pointer events from FILE (JSON lines)")
      ->check(PathGiven())
      ->check(CLI::ExistingFile);
  app.add_option("--record", options.recordScript, "Record the live pointer events to FILE (JSON lines)")
      ->check(OutputFile());
  app.add_option("--level", raw.level, "Start on level N (1-based) instead of the stored progress")
      ->check(CLI::Range(1, 1000000));
  app.add_flag("--physics-debug", options.physicsDebug, "Draw collider outlines");
  app.add_flag("--editor", options.editor,
               "A development run: the ad broker simulates its videos and level breaks from its test switches");
}

std::string UsageFooter() {
  std::string footer = "\nUsage of the subcommands (options may come before or after them):\n";
  for (const Subcommand& sub : Subcommands()) {
    footer += "  rollstack [--prefs FILE] " + std::string(sub.name);
    // With words the line ends in their syntax, as in "prefs list | get KEY | ..."; without them
    // it stops at the name, as in "events", with no trailing blank.
    if (*sub.words != '\0') footer += " " + std::string(sub.words);
    footer += "\n";
  }
  return footer;
}

void AddSubcommands(CLI::App& app, AppOptions& options) {
  // Options of the whole command line are accepted after a subcommand too (set before the
  // subcommands are made: they inherit it).
  app.fallthrough();
  for (const Subcommand& sub : Subcommands()) {
    CLI::App* command = app.add_subcommand(sub.name, sub.description);
    // A subcommand without words gets no positional, so a stray word after `events` is left over
    // and the parser rejects it.
    if (*sub.words != '\0') command->add_option("words", options.commandArgs, sub.words);
    // The callback runs inside app.parse, so options.command is already set when Finish asks which
    // run was chosen.
    command->callback([&options, name = std::string(sub.name)] { options.command = name; });
  }
  // No subcommand is a valid run (the game or a demo); two on one line are an error.
  app.require_subcommand(0, 1);
  app.footer(UsageFooter());
}

// The options this kind of run makes use of; none means every option (the game).
const std::vector<std::string>* OptionsOfTheRun(const AppOptions& options, std::string& runName) {
  // Subcommands are tried before the demo. For `--demo ui prefs list` the run is therefore prefs,
  // and --demo itself is then refused because it is not in that list.
  for (const Subcommand& sub : Subcommands()) {
    if (options.command == sub.name) {
      runName = "the " + options.command + " subcommand";
      return &sub.options;
    }
  }
  if (!options.demo.empty()) {
    runName = "--demo " + options.demo;
    return &DemoOptions();
  }
  return nullptr;
}

// An option the chosen run would silently ignore is a mistake worth saying.
std::string CheckOptionsFitTheRun(const CLI::App& app, const AppOptions& options) {
  std::string runName;
  const std::vector<std::string>* allowed = OptionsOfTheRun(options, runName);
  if (allowed == nullptr) return {};
  for (const CLI::Option* option : app.get_options()) {
    // Options that were not given are skipped, so defaults never count as a misfit. For example
    // `--demo ui --level 3` stops at --level, which DemoOptions() lacks.
    if (option->count() == 0) continue;
    const std::string name = option->get_name();
    if (std::find(allowed->begin(), allowed->end(), name) == allowed->end()) {
      return name + " has no meaning for " + runName + " (it would be ignored); leave it out";
    }
  }
  return {};
}

// Cross-option rules and the values that need a step after parsing; empty when all is well.
std::string Finish(const CLI::App& app, const RawValues& raw, AppOptions& options) {
  // Runs before the other rules, so an option foreign to the run is reported as such rather than
  // as a clash with another option.
  if (std::string problem = CheckOptionsFitTheRun(app, options); !problem.empty()) return problem;
  if (options.headless && !options.screenshotPath.empty()) {
    return "--screenshot needs a window: drop --headless (on a machine without a display, run under xvfb-run)";
  }
  if (!options.inputScript.empty() && !options.recordScript.empty()) return "--input and --record cannot be used together";
  // The result can be ignored: CheckWindowSize accepted this same text during parsing. Without
  // --window, the width and height the caller put in `options` stay.
  if (!raw.window.empty()) ParseWindowSize(raw.window, options.windowWidth, options.windowHeight);
  // Presence is tested by count, not by value, so that an explicit 0 differs from an absent
  // option. The same holds for --publisher-delay below.
  if (app.count("--seed") > 0) {
    uint64_t seed = 0;
    // The validator has already accepted this text; this second call is for the number it writes
    // through the pointer.
    checks::CheckSeed(raw.seed, &seed);
    options.seed = seed;
  }
  if (app.count("--publisher-delay") > 0) options.publisherDelay = raw.publisherDelay;
  if (app.count("--level") > 0) options.level = raw.level;
  // The environment is looked at only when --data is absent, and an empty variable counts as
  // unset, which leaves the caller's dataDir in place.
  if (app.count("--data") == 0) {
    const char* env = std::getenv("ROLLSTACK_CONTENT");
    if (env != nullptr && *env != '\0') options.dataDir = env;
  }
  return {};
}

void Usage(const CLI::App& app, const std::string& message, std::ostream& err) {
  err << "rollstack: " << message << "\n" << app.help();
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err) {
  // Must come before AddRunOptions, which copies the demo names into the --demo check.
  RegisterBuiltInDemos();
  CLI::App app{"Rollstack: roll the ball down the track, stack what you pick up.", "rollstack"};
  // Takes the version out of `options`, so the caller has to fill that in before parsing.
  app.set_version_flag("--version", "rollstack " + options.version);
  RawValues raw;
  AddRunOptions(app, options, raw);
  AddGameOptions(app, options, raw);
  AddSubcommands(app, options);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help and --version by throwing, with exit code 0. Those are answers
    // rather than faults, so they go to `out`.
    if (e.get_exit_code() == 0) {
      // The version exception carries the text to print in what(); the help one does not, so the
      // help is generated here.
      out << (dynamic_cast<const CLI::CallForVersion*>(&e) != nullptr ? e.what() : app.help()) << "\n";
      return 0;
    }
    Usage(app, e.what(), err);
    return kExitUsage;
  }
  if (std::string problem = Finish(app, raw, options); !problem.empty()) {
    Usage(app, problem, err);
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace rs
