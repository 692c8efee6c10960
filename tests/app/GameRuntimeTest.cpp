// Whole runs of the game binary that must end, and end with the right status: a journal cut
// short fails the run, any publisher error name is journaled, a corrupt store is reported once,
// and no display ends a windowed run at once.

#include "GameProcess.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rs::test {
namespace {

namespace fs = std::filesystem;

// Reads the file unchanged, line ends included. A file that cannot be opened gives an empty
// string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameRuntimeTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    if (!fs::exists(RollstackProgram())) GTEST_SKIP() << "build the rollstack target first";
  }
  // The default store and its data folder fall inside the temporary folder, even for a run without
  // --prefs.
  std::vector<std::string> Env() const { return {"HOME=" + dir_, "XDG_DATA_HOME=" + dir_ + "/data"}; }
  std::string Store() const { return dir_ + "/prefs.sqlite"; }

};

// On Linux /dev/full can be opened but fails every write as if the disk were full, so the journal
// breaks during the run and not at its start.
TEST_F(GameRuntimeTest, AJournalCutShortFailsTheRun) {
  const GameExit run = RunGame(
      {"--headless", "--frames", "60", "--log-level", "warn", "--prefs", Store(), "--journal", "/dev/full"}, Env());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("the journal /dev/full was cut short"), std::string::npos) << run.output;
}

TEST_F(GameRuntimeTest, APublisherErrorNameOfAnyBytesIsJournaled) {
  const std::string journal = dir_ + "/run.jsonl";
  // The bytes FF and FE never occur in UTF-8, so JSON cannot carry this name as it is.
  const GameExit run = RunGame({"--headless", "--frames", "60", "--log-level", "warn", "--prefs", Store(),
                                "--publisher-delay", "0", "--publisher-fail", "Bad\xff\xfeName", "--journal", journal},
                               Env());
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(journal);
  int lines = 0;
  bool named = false;
  for (std::string line; std::getline(in, line); ++lines) {
    // Each line must be valid JSON by itself, not just the one with the error name.
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    // Each bad byte becomes one U+FFFD, which is EF BF BD in UTF-8, so the two bad bytes give six.
    named = named || line.find("Bad\xef\xbf\xbd\xef\xbf\xbdName") != std::string::npos;
  }
  // An empty journal would go through the loop without a single check.
  EXPECT_GT(lines, 0);
  EXPECT_TRUE(named) << "the error name reaches the journal with replacement characters";
}

TEST_F(GameRuntimeTest, ACorruptStoreIsReportedOnceAndTheGameStartsFresh) {
  // Four thousand times the letter Z: the file exists and has a size, but lacks the header that an
  // SQLite database starts with.
  std::ofstream(Store(), std::ios::binary) << std::string(4000, 'Z');
  const GameExit run = RunGame({"--headless", "--frames", "30", "--log-level", "warn", "--prefs", Store()}, Env());
  EXPECT_EQ(run.status, 0) << run.output;
  size_t reports = 0;
  // Each search resumes one character past the last match, so a repeated report is counted too.
  for (size_t at = run.output.find("not a readable preference store"); at != std::string::npos;
       at = run.output.find("not a readable preference store", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 1u) << run.output;
}

TEST_F(GameRuntimeTest, ABrokenLevelFileFailsTheRunThatPlaysItNamingFileAndPlace) {
  // The shipped content with level 2 broken: links to all of it, the level list copied.
  const char* shipped = std::getenv("ROLLSTACK_CONTENT");
  if (shipped == nullptr) GTEST_SKIP() << "needs ROLLSTACK_CONTENT (set by ctest)";
  const fs::path content = fs::path(dir_) / "content";
  fs::create_directories(content / "levels");
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
    // Everything beside levels is linked whole. The levels folder is a real one, so that a single
    // entry in it can be swapped.
    if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(shipped) / "levels")) {
    fs::create_symlink(entry.path(), content / "levels" / entry.path().filename());
  }
  std::string level = Bytes(fs::path(shipped) / "levels" / "level_02.json");
  const std::string speed = "\"MaximumVelocity\": 9";
  const size_t field = level.find(speed);
  // If the shipped level no longer holds this exact text, the test stops here and does not go on
  // to play an unbroken level.
  ASSERT_NE(field, std::string::npos);
  level.replace(field, speed.size(), "\"MaximumVelocity\": \"fast\"");
  // The link has to go first: writing through it would overwrite the shipped level.
  fs::remove(content / "levels" / "level_02.json");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a run reads it.
  std::ofstream(content / "levels" / "level_02.json") << level;
  const auto run = [&](const char* level) {
    return RunGame({"--headless", "--frames", "60", "--log-level", "warn", "--prefs", Store(), "--level", level,
                    "--data", content.string()},
                   Env());
  };
  // A run that never plays it is not held up by it: levels are read when first played.
  const GameExit first = run("1");
  // Level 1 plays to the end although the broken file is already in the content folder.
  EXPECT_EQ(first.status, 0) << first.output;
  const GameExit second = run("2");
  EXPECT_EQ(second.status, 1) << second.output;
  // The list index starts at zero, so level 2 is levels[1]. The message then leads from the file
  // to the object and on to the field.
  EXPECT_NE(second.output.find("GameManager.levels[1]: content/levels/level_02.json: /Level02: "
                               "LevelController.MaximumVelocity: expected number"),
            std::string::npos)
      << second.output;
}

// With no variables for a display in the environment, opening the window has to fail.
TEST_F(GameRuntimeTest, AWindowWithoutADisplayEndsTheRunAtOnce) {
  // No DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER: a desktop without a screen.
  const GameExit run = RunGame({"--prefs", Store(), "--log-level", "warn"}, Env(), 30.0);
  // A run that hung would be killed after 30 seconds and report -1, so status 1 shows that it
  // ended by itself.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_LT(run.seconds, 5.0);
  // The message must give a way out: a display, a virtual one or a run without a window.
  for (const char* advice : {"DISPLAY", "xvfb-run", "--headless"}) {
    EXPECT_NE(run.output.find(advice), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace rs::test
