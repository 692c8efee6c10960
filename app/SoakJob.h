#pragma once
// One job of `rollstack soak`: one preference file carried through its share of the levels.

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace rs {

/// What the soak was asked for.
struct SoakOptions {
  long long levels = 0;
  uint64_t seed = 0;
  int jobs = 1;
};

/// The figures of every job together; any thread may add to them.
struct SoakTally {
  std::mutex lock;
  long long played = 0, won = 0, lost = 0;
  // Bonus levels played (and won), and the offers answered (and declined).
  long long bonus = 0, bonusWon = 0, offers = 0, declined = 0;
  long long crashes = 0, failures = 0, hung = 0, frozen = 0, backwards = 0, stuck = 0;
  long long buttonTaps = 0, purchases = 0;
  std::vector<std::string> problems;

  /// Counts a fault in `counter` and keeps its description (the first fifty).
  void Problem(long long& counter, const std::string& what);
  long long Faults() const { return crashes + failures + hung + frozen + backwards + stuck; }
  bool Clean() const { return Faults() == 0; }
};

/// The stored values of one preference file at one moment.
struct SoakSnapshot {
  std::vector<std::pair<std::string, int>> values;
  /// The stored value, or 0 for a key never written.
  int Get(const std::string& key) const;
};

/// Plays its levels one child process each (`rollstack bot --continue`, so a crash is counted
/// and the soak goes on), every one with a random seed, ad fault mode, video answer and amount
/// of random input, all on the job's one preference file; after each it reads the file back and
/// reports any preference that went backwards.
class SoakJob {
 public:
  /// `folder` is the job's own: its preference file, the analytics file beside it, and the
  /// output of the last child.
  SoakJob(int number, std::string self, const std::string& folder, const SoakOptions& options, long long levels,
          SoakTally& tally);
  void Run();

 private:
  struct Outcome {
    bool ran = false;  // exited 0 or 3 with a result line
    bool won = false;
    int level = 0;       // user-facing, or the bonus level (1-based) when `bonus`
    bool bonus = false;  // the level the store held was a bonus level
    bool frozen = false;
    int buttonTaps = 0;
    // Past the won level: the offer's answer ("accept", "decline" or "") and the stored bonus
    // index it was made at, and the bonus level played after it.
    std::string bonusAnswer;
    int bonusOfferIndex = 0;
    bool bonusPlayed = false;
    bool bonusWon = false;
    int bonusLevel = 0;  // 1-based
  };

  std::vector<std::string> NextCommand();
  Outcome Play(const std::vector<std::string>& args);
  void Compare(const SoakSnapshot& before, const SoakSnapshot& after, const Outcome& outcome,
               const std::string& command);
  /// The bonus keys after a run: the index moved only as the offer's answer and the bonus level
  /// played say, and no bonus level was left due.
  void CompareBonus(const SoakSnapshot& before, const SoakSnapshot& after, const Outcome& outcome,
                    const std::string& command);
  std::string ErrorTail() const;
  /// Counts a fault and keeps a copy of the store the run started from.
  void Fault(long long& counter, const std::string& what);
  size_t Pick(size_t n) { return static_cast<size_t>(random_() % n); }

  std::string self_;
  std::string folder_;
  std::string prefs_;
  std::string before_;  // a copy of the store as the run found it
  std::string out_;
  std::string err_;
  long long levels_;
  SoakTally& tally_;
  std::mt19937_64 random_;
  std::vector<std::string> adsModes_;
  int faults_ = 0;
};

}  // namespace rs
