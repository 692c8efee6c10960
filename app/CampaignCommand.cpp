// `rollstack levels campaign`: the bot plays the normal levels in order with one preference store,
// as a player who comes back level after level, and the look of every level is compared with
// what the main scene's cycle settings give.

#include "kit/CampaignLook.h"
#include "platform/data/ContentLibrary.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace rs {

namespace {

using Json = nlohmann::json;

// Wraps a word for the shell that popen starts. Only the single quote is special between single
// quotes, so it closes the string, adds an escaped quote and opens a new string: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The bot's one result line, or an empty object when the run gave none.
Json PlayNext(const std::string& self, const std::string& dataDir, const std::string& prefs,
              const std::string& journal, int seed, std::string& said) {
  // No level number is passed: --continue takes the level from the store at `prefs`, so each run
  // picks up where the one before it left off. stderr is folded into stdout so that an error
  // message can reach `said`.
  const std::string command = Quoted(self) + " bot --continue --seed " + std::to_string(seed) + " --prefs " +
                              Quoted(prefs) + " --journal " + Quoted(journal) + " --data " + Quoted(dataDir) + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return Json::object();
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  // The last match counts, since other output may come before the result in the merged text.
  const size_t start = output.rfind("{\"level\"");
  said = output.substr(0, output.find('\n'));
  if (start == std::string::npos) return Json::object();
  // Without a newline after the result the length runs past the end, and substr stops at the end
  // of the text. Exceptions are off, so a bad line comes back as discarded and is answered with an
  // empty object.
  const Json line = Json::parse(output.substr(start, output.find('\n', start) - start), nullptr, false);
  return line.is_discarded() ? Json::object() : line;
}

// The cycle keys the run wrote to the store, from its journal; the run's lines are appended to
// `all` when it is open.
void ReadJournal(const std::string& path, std::ofstream& all, int& lighting, int& track) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Copied before it is parsed, so the kept journal also has the lines that are skipped below.
    if (all.is_open()) all << line << '\n';
    const Json entry = Json::parse(line, nullptr, false);
    if (entry.is_discarded() || entry.value("source", "") != "prefs") continue;
    const Json args = entry.value("args", Json::object());
    const std::string key = args.value("key", "");
    // The present value is the default, so an entry without one changes nothing. After several
    // writes in one run the last one stays.
    if (key == "CurrentGradientLightingSchemeIndex") lighting = args.value("value", lighting);
    if (key == "CurrentTrackColorSchemeIndex") track = args.value("value", track);
  }
}

}  // namespace

// Plays each level in a process of its own, strictly one after another, because a run needs the
// store as the last one left it. Returns 0 only when no level had a problem.
int RunCampaign(const ContentLibrary& library, int count, int seed, std::string prefs, const std::string& journal,
                const std::string& self, const std::string& dataDir) {
  CampaignLook::Settings settings;
  std::string error;
  if (!CampaignLook::Read(library, settings, error)) {
    std::cerr << "rollstack levels campaign: " << error << "\n";
    return 1;
  }
  CampaignLook expected(settings);
  // A folder of its own: the store keeps its events file beside it.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("rollstack-campaign-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::create_directories(scratch, ec);
  // A store in the scratch folder is deleted with it at the end; one the caller names stays, with
  // the progress made in it.
  if (prefs.empty()) prefs = (scratch / "prefs.sqlite").string();
  const std::string runJournal = (scratch / "run.jsonl").string();
  std::ofstream all;
  if (!journal.empty()) all.open(journal, std::ios::trunc);
  if (!journal.empty() && !all) {
    std::cerr << "rollstack levels campaign: " << journal << ": cannot write the journal\n";
    return 1;
  }

  std::printf("%-5s %-24s %-6s %7s  %-10s %-8s %-18s %-22s\n", "level", "file", "result", "seconds", "environment",
              "lighting", "sky", "track");
  int failures = 0;
  int lighting = 0;
  int track = 0;
  std::string advances;
  for (int level = 1; level <= count; ++level) {
    std::string said;
    const Json result = PlayNext(self, dataDir, prefs, runJournal, seed, said);
    // The cycle values carry over from level to level, and a run that writes neither key leaves
    // them alone. A difference after ReadJournal therefore means that this run stepped the cycle.
    const int lightingBefore = lighting;
    const int trackBefore = track;
    ReadJournal(runJournal, all, lighting, track);
    const LevelLook look = expected.Next(level);
    // Levels past the end of the list start over: with 30 entries, level 31 gives index 0.
    const size_t index = static_cast<size_t>((level - 1) % static_cast<int>(settings.levelLighting.size()));
    std::vector<std::string> problems;
    if (result.empty()) {
      problems.push_back("the run gave no result: " + said);
    } else {
      if (result.value("result", "") != "won") problems.push_back("the bot lost it");
      // The default 0 can match no level, as they start at 1, so a result without a level number
      // is reported too.
      if (result.value("level", 0) != level) {
        problems.push_back("the store gave level " + result.value("level", Json()).dump());
      }
      const std::pair<const char*, const std::string*> shown[] = {
          {"environment", &look.environment}, {"sky", &look.sky}, {"track", &look.track}};
      for (const auto& [key, want] : shown) {
        if (result.value(key, "") != *want) {
          problems.push_back(std::string(key) + " " + result.value(key, "") + ", the settings give " + *want);
        }
      }
    }
    if (lighting != lightingBefore) advances += " lighting " + std::to_string(lighting) + " at " + std::to_string(level) + ";";
    if (track != trackBefore) advances += " track " + std::to_string(track) + " at " + std::to_string(level) + ";";
    const std::string lightingText =
        look.lightingMember >= 0 ? "cycle " + std::to_string(look.lightingMember) : settings.levelLighting[index];
    std::printf("%-5d %-24s %-6s %7.1f  %-10s %-8s %-18s %-22s\n", level, settings.levelFiles[index].c_str(),
                result.value("result", "-").c_str(), result.value("seconds", 0.0), look.environment.c_str(),
                lightingText.c_str(), look.sky.c_str(), look.track.c_str());
    for (const std::string& p : problems) std::printf("      ! %s\n", p.c_str());
    // Counts levels, not problems: a lost level with a wrong sky adds one.
    if (!problems.empty()) ++failures;
  }
  std::printf("the store's cycles stepped:%s\n", advances.empty() ? " never" : advances.c_str());
  std::filesystem::remove_all(scratch, ec);
  // Only the second text has a %d; printf ignores the spare argument for the first.
  std::printf(failures == 0 ? "the bot won every level and each looked as the settings give\n"
                            : "%d levels need a look (see the lines marked !)\n",
              failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace rs
