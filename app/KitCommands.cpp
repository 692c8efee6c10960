/*
 * Recognizes the `bot` and `levels` subcommands and runs them, leaving any other command line to
 * the game. For `bot` the words are split in two: the bot's own options fill a BotOptions, and the
 * rest become a command line for the game's normal parser. A LevelBot then plays inside an
 * ordinary App and GameRuntime, and its outcome becomes one JSON line and an exit status. The
 * `levels` checks start this same command as child processes and read that line, so its form and
 * the rule that it appears only for a finished level matter to them.
 */
#include "KitCommands.h"

#include "GameFiles.h"
#include "GameRuntime.h"
#include "kit/LevelBot.h"
#include "platform/shell/App.h"
#include "platform/shell/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace rs {

// Defined in LevelsCommand.cpp and declared by hand here, so the parameters must be changed in
// both places.
int RunLevelsCommand(const std::vector<std::string>& args, const char* self);

namespace {

// Differs from the 2 for bad options, so that a script can tell a lost level from a wrong call.
constexpr int kExitLost = 3;

constexpr const char* kBotUsage =
    "usage: rollstack bot (--level N | --bonus N | --continue | --file LEVEL) [--seed S] [--no-steer]\n"
    "                     [--record FILE] [--give-up SECONDS] [--noise RATE] [--buy-skin]\n"
    "                     [--bonus-offer accept|decline] [--trace]\n"
    "                     [--window] [game options: --videos, --prefs, --journal, --data, --ads, ...]\n"
    "Plays the level headless through the pointer and prints one JSON line (level, seed, result,\n"
    "seconds, coins, items, points, and the environment, sky and track material it showed).\n"
    "--continue plays the level the preference store holds;\n"
    "--noise mixes RATE random taps, button taps and drags a second into the bot's own input;\n"
    "--buy-skin first presses the random skin purchase in the skins panel;\n"
    "--bonus-offer goes on past a won level through the result screens and the gift panel to the\n"
    "next level, answering a bonus level offer so; an accepted one whose video pays is played to\n"
    "its end, and the line tells it (bonusOffer, bonusLevel, bonusResult, bonusCoins, ...).\n"
    "--file plays a level file of the content folder (tests/levels/modifier_level.json) as level 1.\n"
    "--window plays in a window, so that you can watch (with --screenshot FILE and --frames or\n"
    "--seconds, a picture of the run at that moment).\n"
    "Exit status 0 when won, 3 when lost, 2 for bad options.\n";

// Takes the text only when all of it is a number within lo..hi, both included: "12x" and "" are
// refused. A number too big for long long is clamped by strtoll to its limit, which lies outside
// the ranges used here. `out` is written even on refusal, so callers must look at the return
// value.
bool ReadInt(const std::string& flag, const std::string& text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || out < lo || out > hi) {
    std::cerr << "rollstack bot: " << flag << " expects a whole number from " << lo << " to " << hi << ", got \""
              << text << "\"\n"
              << kBotUsage;
    return false;
  }
  return true;
}

int RunBot(const std::vector<std::string>& args, const char* self) {
  BotOptions bot;
  std::vector<std::string> game = {self, "--headless", "--log-level", "warn"};
  bool chosen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that lacks its value in last place matches none of the branches that need one and
    // is passed on to the game's parser.
    const bool hasValue = i + 1 < args.size();
    long long value = 0;
    if ((a == "--level" || a == "--bonus") && hasValue) {
      if (!ReadInt(a, args[++i], 1, 10000, value)) return kExitUsage;
      bot.level = static_cast<int>(value);
      bot.bonus = a == "--bonus";
      chosen = true;
      // A bonus run starts from a fresh look at level 1, then the bonus level is chosen.
      game.insert(game.end(), {"--level", bot.bonus ? "1" : args[i]});
    } else if (a == "--window") {
      // The bot reads the scene every frame, so it plays a windowed run's real-time frames too.
      const auto headless = std::find(game.begin(), game.end(), std::string("--headless"));
      // The guard matters when --window is given twice: the second time there is nothing left to
      // find, and erasing end() is undefined.
      if (headless != game.end()) game.erase(headless);
    } else if (a == "--seed" && hasValue) {
      if (!ReadInt(a, args[++i], 0, 1LL << 62, value)) return kExitUsage;
      bot.seed = static_cast<uint64_t>(value);
    } else if (a == "--record" && hasValue) {
      // Kept out of the game's command line, where --record would open an input script, which
      // GameRuntime refuses beside a bot.
      bot.recordPath = args[++i];
    } else if (a == "--give-up" && hasValue) {
      if (!ReadInt(a, args[++i], 1, 100000, value)) return kExitUsage;
      bot.giveUpSeconds = static_cast<double>(value);
    } else if (a == "--file" && hasValue) {
      bot.levelFile = args[++i];
      chosen = true;
      game.insert(game.end(), {"--level", "1"});
    } else if (a == "--continue") {
      // Adds no --level, so the game opens the preference file; with --level and no --prefs it
      // would keep its progress in memory.
      bot.storedLevel = true;
      chosen = true;
    } else if (a == "--noise" && hasValue) {
      char* end = nullptr;
      const std::string& text = args[++i];
      bot.noise = std::strtod(text.c_str(), &end);
      // Written as a negated range so that "nan", which strtod accepts, is refused as well: both
      // comparisons are false for it.
      if (text.empty() || *end != '\0' || !(bot.noise >= 0.0 && bot.noise <= 20.0)) {
        std::cerr << "rollstack bot: --noise expects random events a second from 0 to 20, got \"" << text << "\"\n"
                  << kBotUsage;
        return kExitUsage;
      }
    } else if (a == "--bonus-offer" && hasValue) {
      bot.bonusOffer = args[++i];
      if (bot.bonusOffer != "accept" && bot.bonusOffer != "decline") {
        std::cerr << "rollstack bot: --bonus-offer expects accept or decline, got \"" << bot.bonusOffer << "\"\n"
                  << kBotUsage;
        return kExitUsage;
      }
    } else if (a == "--buy-skin") {
      bot.buySkin = true;
    } else if (a == "--no-steer") {
      bot.steer = false;
    } else if (a == "--trace") {
      bot.trace = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kBotUsage;
      return 0;
    } else if (a == "--input" || a == "--headless") {
      std::cerr << "rollstack bot: " << a << " is not for the bot (it plays headless and gives the input itself)\n"
                << kBotUsage;
      return kExitUsage;
    } else {
      // A forwarded option and its value are two words and take two turns of the loop: --prefs
      // first, then the file name.
      game.push_back(a);
    }
  }
  // --level, --bonus and --file each put a --level into `game`, so this one search finds any of
  // them next to --continue.
  if (!chosen || (bot.storedLevel && std::find(game.begin(), game.end(), "--level") != game.end())) {
    std::cerr << "rollstack bot: say which level: --level N, --bonus N or --continue\n" << kBotUsage;
    return kExitUsage;
  }
  // The game gets the bot's seed too, also when it is the default, so one number sets both.
  game.insert(game.end(), {"--seed", std::to_string(bot.seed)});

  std::vector<const char*> argv;
  // The pointers lead into the strings of `game`, which must not change until the parser is done.
  for (const std::string& g : game) argv.push_back(g.c_str());
  AppOptions options;
  options.version = ROLLSTACK_VERSION;
  options.dataDir = ROLLSTACK_DEFAULT_CONTENT;
  if (auto exitCode = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, std::cout, std::cerr)) {
    return *exitCode;
  }
  // Must come before the run, which opens the journal and the other outputs.
  if (auto exitCode = CheckGameFiles(options, std::cerr)) return *exitCode;
  if (!options.command.empty() || !options.demo.empty()) {
    std::cerr << "rollstack bot: plays the game only (no subcommand, no --demo)\n" << kBotUsage;
    return kExitUsage;
  }
  // A windowed picture is taken when the run's limit runs out, even after the level has ended.
  bot.stayToTheLimit = !options.headless && !options.screenshotPath.empty();
  // The order of these three objects matters: the runtime keeps a plain pointer to the player, and
  // the app's hooks point to the runtime. They are destroyed in reverse, so each outlives its
  // user.
  LevelBot player(bot);
  GameRuntime runtime(options);
  runtime.UseBot(&player);
  App app(options);
  runtime.Attach(app);
  int status = app.Run(std::cerr);
  // Asked only after a good run; it turns a cut journal or a level that could not be built into a
  // failure.
  if (status == 0) status = runtime.FinalStatus(std::cerr);
  if (status != 0) return status;
  if (player.RecordFailed()) {
    std::cerr << "rollstack bot: " << bot.recordPath << ": the recording was cut short (is the disk full?)\n";
    return kExitFailure;
  }
  if (!player.Result().finished && !options.screenshotPath.empty() && !options.headless) {
    // A picture of the run in a window, taken when --frames or --seconds ran out.
    std::cout << "rollstack bot: the screenshot shows the run before its end\n";
    return 0;
  }
  if (!player.Result().finished) {
    std::cerr << "rollstack bot: the run stopped before the level was won or lost\n";
    return kExitFailure;
  }
  // Reached only with a finished level, so a caller that finds no JSON line knows there is no
  // result.
  std::cout << player.ResultLine() << std::endl;
  return player.Result().won ? 0 : kExitLost;
}

}  // namespace

std::optional<int> RunKitCommand(int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  const std::string command = argv[1];
  if (command != "bot" && command != "levels") return std::nullopt;
  const std::vector<std::string> args(argv + 2, argv + argc);
  return command == "bot" ? RunBot(args, argv[0]) : RunLevelsCommand(args, argv[0]);
}

}  // namespace rs
