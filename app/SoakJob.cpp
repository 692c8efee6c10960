#include "SoakJob.h"

#include "platform/sdk/AdsMode.h"
#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

extern char** environ;

namespace rs {

namespace {

namespace fs = std::filesystem;

constexpr int kExitLost = 3;  // the bot's status for a lost level
// A child that runs this long has hung: no level takes a tenth of it, even under the sanitizers.
constexpr auto kChildLimit = std::chrono::minutes(15);
// Random input a second mixed into the bot's own: from a calm player to a restless one.
constexpr double kNoiseRates[] = {0.2, 0.5, 1.0, 2.0};

// Keys that never go down in play; the wallet may only when a skin was bought.
constexpr const char* kGrowingKeys[] = {"CurrentScore", "CurrentLevelLoopIndex", "RandomPurchaseCount"};
constexpr const char* kOwnedPrefix = "SkinAcquired_";

std::string Join(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
  return line;
}

/// Runs `args` with its output in the two files; its wait status, -1 when it never started and
/// -2 when it had to be killed for running too long.
int RunChild(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int rc = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

int NumberAfter(const std::string& text, const char* key) {
  const size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + std::strlen(key));
}

std::string TextAfter(const std::string& text, const char* key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + std::strlen(key);
  const size_t to = text.find('"', from);
  return to == std::string::npos ? "" : text.substr(from, to - from);
}

bool ReadStore(const std::string& path, SoakSnapshot& out, std::string& error) {
  auto store = PreferenceStore::OpenReadOnly(path, error);
  if (!store) return false;
  out.values = store->List();
  return true;
}

}  // namespace

void SoakTally::Problem(long long& counter, const std::string& what) {
  std::lock_guard<std::mutex> hold(lock);
  ++counter;
  if (problems.size() < 50) problems.push_back(what);
}

int SoakSnapshot::Get(const std::string& key) const {
  for (const auto& [k, v] : values) {
    if (k == key) return v;
  }
  return 0;
}

SoakJob::SoakJob(int number, std::string self, const std::string& folder, const SoakOptions& options,
                 long long levels, SoakTally& tally)
    : self_(std::move(self)), folder_(folder), prefs_(folder + "/prefs.sqlite"), before_(folder + "/before.sqlite"),
      out_(folder + "/out.txt"), err_(folder + "/err.txt"),
      levels_(levels), tally_(tally), random_(options.seed * 7919 + static_cast<uint64_t>(number)) {
  AdsMode mode = AdsMode::Normal;
  do {
    adsModes_.emplace_back(AdsModeName(mode));
    mode = NextAdsMode(mode);
  } while (mode != AdsMode::Normal);
}

std::vector<std::string> SoakJob::NextCommand() {
  std::vector<std::string> args = {self_,
          "bot",
          "--continue",
          "--seed",
          std::to_string(Pick(1u << 30)),
          "--prefs",
          prefs_,
          "--ads",
          adsModes_[Pick(adsModes_.size())],
          "--videos",
          Pick(2) == 0 ? "accept" : "decline",
          "--noise",
          std::to_string(kNoiseRates[Pick(std::size(kNoiseRates))]),
          // Past a won level the run goes on to the next one; two offers in three are taken.
          "--bonus-offer",
          Pick(3) == 0 ? "decline" : "accept"};
  // One run in four visits the shop first, which buys a skin whenever the wallet covers one.
  if (Pick(4) == 0) args.emplace_back("--buy-skin");
  return args;
}

void SoakJob::Fault(long long& counter, const std::string& what) {
  // The store as the faulty run found it, so that the run can be played again.
  std::error_code ec;
  const std::string kept = folder_ + "/before-fault-" + std::to_string(++faults_) + ".sqlite";
  const bool copied = fs::exists(before_, ec) && fs::copy_file(before_, kept, fs::copy_options::overwrite_existing, ec);
  tally_.Problem(counter, what + (copied ? "\n    (the store before the run: " + kept + ")" : ""));
}

void SoakJob::Run() {
  SoakSnapshot before;
  for (long long n = 0; n < levels_; ++n) {
    std::error_code ec;
    if (fs::exists(prefs_, ec)) fs::copy_file(prefs_, before_, fs::copy_options::overwrite_existing, ec);
    const std::vector<std::string> args = NextCommand();
    const Outcome outcome = Play(args);
    if (!outcome.ran) continue;
    SoakSnapshot after;
    std::string error;
    if (!ReadStore(prefs_, after, error)) {
      Fault(tally_.failures, "the preference file cannot be read after " + Join(args) + ": " + error);
      continue;
    }
    Compare(before, after, outcome, Join(args));
    before = std::move(after);
  }
}

SoakJob::Outcome SoakJob::Play(const std::vector<std::string>& args) {
  const int status = RunChild(args, out_, err_);
  {
    std::lock_guard<std::mutex> hold(tally_.lock);
    // A long soak says how far it has come, so that a stopped one still has its figures.
    if (++tally_.played % 100 == 0) {
      std::cerr << "soak: " << tally_.played << " levels, " << tally_.won << " won, " << tally_.bonus
                << " bonus levels, " << tally_.Faults() << " faults\n";
    }
  }
  const std::string command = Join(args);
  if (status == -2) {
    Fault(tally_.hung, "killed after running for " + std::to_string(kChildLimit.count()) + " minutes: " + command);
    return {};
  }
  if (status >= 0 && WIFSIGNALED(status)) {
    Fault(tally_.crashes,
                   std::string("crash (") + strsignal(WTERMSIG(status)) + "): " + command + ErrorTail());
    return {};
  }
  const int code = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::string line = ReadFile(out_);
  if ((code != 0 && code != kExitLost) || !Has(line, "\"result\": \"")) {
    Fault(tally_.failures, "failed run (exit status " + std::to_string(code) + "): " + command + ErrorTail());
    return {};
  }
  Outcome outcome;
  outcome.ran = true;
  outcome.won = code == 0;
  outcome.level = NumberAfter(line, "\"level\": ");
  outcome.bonus = Has(line, "\"bonus\": true");
  outcome.frozen = Has(line, "\"frozen\": true");
  outcome.buttonTaps = NumberAfter(line, "\"buttonTaps\": ");
  outcome.bonusAnswer = TextAfter(line, "\"bonusOffer\": \"");
  outcome.bonusOfferIndex = NumberAfter(line, "\"bonusIndex\": ");
  outcome.bonusPlayed = Has(line, "\"bonusResult\": \"");
  outcome.bonusWon = Has(line, "\"bonusResult\": \"won\"");
  outcome.bonusLevel = NumberAfter(line, "\"bonusLevel\": ");
  if (outcome.frozen) Fault(tally_.frozen, "the time scale was left at 0: " + command);
  if (Has(line, "\"onward\": \"stuck\"")) {
    Fault(tally_.stuck, "the result screens after a win showed no way on: " + command);
  }
  std::lock_guard<std::mutex> hold(tally_.lock);
  ++(outcome.won ? tally_.won : tally_.lost);
  const bool playedBonus = outcome.bonus || outcome.bonusPlayed;
  tally_.bonus += playedBonus ? 1 : 0;
  tally_.bonusWon += (outcome.bonus && outcome.won) || outcome.bonusWon ? 1 : 0;
  tally_.offers += outcome.bonusAnswer.empty() ? 0 : 1;
  tally_.declined += outcome.bonusAnswer == "decline" ? 1 : 0;
  tally_.buttonTaps += outcome.buttonTaps;
  return outcome;
}

void SoakJob::Compare(const SoakSnapshot& before, const SoakSnapshot& after, const Outcome& outcome,
                      const std::string& command) {
  auto backwards = [&](const std::string& what) { Fault(tally_.backwards, what + ": " + command); };
  auto moved = [](const std::string& key, int from, int to) {
    return key + " went from " + std::to_string(from) + " to " + std::to_string(to);
  };
  const std::pair<int, int> was{before.Get("CurrentLevelLoopIndex"), before.Get("CurrentLevelIndex")};
  const std::pair<int, int> now{after.Get("CurrentLevelLoopIndex"), after.Get("CurrentLevelIndex")};
  if (now < was) {
    backwards("the progress (loop, level) went from (" + std::to_string(was.first) + ", " + std::to_string(was.second) +
              ") to (" + std::to_string(now.first) + ", " + std::to_string(now.second) + ")");
  }
  // A won normal level is the next one's start, stored before the bot lets go; a bonus level
  // leaves the normal progress where it was.
  if (outcome.won && !outcome.bonus && !(now > was)) backwards("a won level was not stored");
  if (outcome.bonus && now != was) backwards("a bonus level moved the level progress");
  CompareBonus(before, after, outcome, command);
  for (const char* key : kGrowingKeys) {
    if (after.Get(key) < before.Get(key)) backwards(moved(key, before.Get(key), after.Get(key)));
  }
  const bool bought = after.Get("RandomPurchaseCount") > before.Get("RandomPurchaseCount");
  if (after.Get("EarnedCoins") < before.Get("EarnedCoins") && !bought) {
    backwards(moved("EarnedCoins", before.Get("EarnedCoins"), after.Get("EarnedCoins")) + " with nothing bought");
  }
  for (const auto& [key, value] : before.values) {
    if (key.rfind(kOwnedPrefix, 0) == 0 && value == 1 && after.Get(key) != 1) backwards(key + " was lost");
  }
  if (bought) {
    std::lock_guard<std::mutex> hold(tally_.lock);
    tally_.purchases += after.Get("RandomPurchaseCount") - before.Get("RandomPurchaseCount");
  }
}

void SoakJob::CompareBonus(const SoakSnapshot& before, const SoakSnapshot& after, const Outcome& outcome,
                           const std::string& command) {
  auto fault = [&](const std::string& what) { Fault(tally_.backwards, what + ": " + command); };
  const int was = before.Get("BonusLevelIndex");
  const int now = after.Get("BonusLevelIndex");
  // The index of the bonus level played: a win steps past it, a loss keeps it for the next offer.
  auto expectPlayed = [&](int level, bool won, const char* which) {
    const int expected = won ? level : level - 1;
    if (now != expected) {
      fault(std::string("BonusLevelIndex is ") + std::to_string(now) + " after " + which + " bonus level " +
            std::to_string(level) + " (" + std::to_string(expected) + " expected)");
    }
  };
  if (outcome.bonusPlayed) {
    expectPlayed(outcome.bonusLevel, outcome.bonusWon, outcome.bonusWon ? "winning" : "losing");
  } else if (outcome.bonus) {
    expectPlayed(outcome.level, outcome.won, outcome.won ? "winning" : "losing");
  } else if (outcome.bonusAnswer == "decline") {
    // A declined bonus level is passed over for good; after the last one the offers start again.
    if (now != outcome.bonusOfferIndex + 1 && now != 0) {
      fault("BonusLevelIndex is " + std::to_string(now) + " after the offer at " +
            std::to_string(outcome.bonusOfferIndex) + " was declined");
    }
  } else if (now != was) {
    fault("BonusLevelIndex went from " + std::to_string(was) + " to " + std::to_string(now) + " with no bonus level");
  }
  if (after.Get("PlayBonusLevel") != 0) fault("a bonus level was left due (PlayBonusLevel " +
                                              std::to_string(after.Get("PlayBonusLevel")) + ")");
  if (!outcome.bonusAnswer.empty() && after.Get("OfferBonusLevel") != 0) {
    fault("the bonus offer stayed raised after it was answered");
  }
}

std::string SoakJob::ErrorTail() const {
  // The last lines of what the child said: the sanitizer's report or the game's error.
  std::string text = ReadFile(err_);
  if (text.size() > 1500) text = "..." + text.substr(text.size() - 1500);
  return text.empty() ? "" : "\n    " + text;
}

}  // namespace rs
