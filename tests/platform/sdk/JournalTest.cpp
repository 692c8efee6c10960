/*
 * Checks the SDK journal's line format, its files and its off state, then uses it to show that a
 * headless run repeats exactly. The static Record calls write to whatever journal is active, here
 * an SdkJournalCapture that starts recording when it is constructed and hands back its text or
 * parsed lines. Journal::Open gives a separate file journal that is written to directly, and
 * FormatLine builds a line without any journal at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sdk/DesktopSdks.h"
#include "platform/sdk/Journal.h"
#include "support/SdkTestBed.h"

namespace rs {
namespace {

using test::SdkJournalCapture;

TEST(JournalTest, LinesAreJsonWithKeysInOrderAndTheFrameOfTheCall) {
  Engine engine;
  engine.RunFrames(3);
  // Starts after three frames on purpose: the first line must then say frame 3, so the number is
  // the engine's frame count and not one counted from the start of the capture.
  SdkJournalCapture capture;
  Journal::RecordPreferenceWrite("CurrentLevelIndex", 4);
  engine.RunFrames(2);
  Journal::RecordAudioEvent("CoinHit");

  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    ASSERT_TRUE(line.is_object()) << capture.Text();
    std::vector<std::string> keys;
    // Checks the order of the keys as well as their names. This needs a JSON type that keeps
    // insertion order, because plain nlohmann::json sorts its keys.
    for (const auto& item : line.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "source", "name", "args"}));
  }
  EXPECT_EQ(lines[0]["frame"], 3);
  EXPECT_EQ(lines[0]["source"], "prefs");
  EXPECT_EQ(lines[0]["name"], "SetInt");
  EXPECT_EQ(lines[0]["args"], (nlohmann::ordered_json{{"key", "CurrentLevelIndex"}, {"value", 4}}));
  EXPECT_EQ(lines[1]["frame"], 5);
  // The time is written with six decimals, so 5/60 is read back as 0.083333. That is about 3.3e-7
  // off, within the tolerance of 1e-6.
  EXPECT_NEAR(lines[1]["time"].get<double>(), 5.0 / 60.0, 1e-6);
  EXPECT_EQ(lines[1]["source"], "audio");
  EXPECT_EQ(lines[1]["args"]["event"], "CoinHit");
}

TEST(JournalTest, FormatHasFixedPrecisionTimeAndEscapedText) {
  EXPECT_EQ(Journal::FormatLine(12, 0.2, JournalSource::Ads, "OnRewardedVideoClosed", {}),
            R"({"frame":12,"time":0.200000,"source":"ads","name":"OnRewardedVideoClosed","args":{}})");
  // The quote and the line feed must come out as two-character escapes. A raw line feed would
  // split one record over two lines and break reading line by line.
  const std::string line =
      Journal::FormatLine(0, 1.0 / 3.0, JournalSource::Analytics, "Design\"Event", {{"event", "a\nb"}});
  EXPECT_EQ(line, R"({"frame":0,"time":0.333333,"source":"analytics","name":"Design\"Event","args":{"event":"a\nb"}})");
  EXPECT_TRUE(nlohmann::json::accept(line));
}

TEST(JournalTest, EverySourceHasItsName) {
  const std::vector<std::pair<JournalSource, std::string>> cases = {
      {JournalSource::Publisher, "publisher"}, {JournalSource::Ads, "ads"},
      {JournalSource::Analytics, "analytics"}, {JournalSource::Haptics, "haptics"},
      {JournalSource::Rating, "rating"},       {JournalSource::Prefs, "prefs"},
      {JournalSource::Audio, "audio"}};
  for (const auto& [source, name] : cases) EXPECT_EQ(JournalSourceName(source), name);
}

TEST(JournalTest, FileHoldsEveryLineBeforeItIsClosed) {
  const std::string path = testing::TempDir() + "journal_flush.jsonl";
  std::string error;
  // On failure Open returns null and puts the reason in error, so the pointer has to be checked
  // before use.
  auto journal = Journal::Open(path, error);
  ASSERT_NE(journal, nullptr) << error;
  journal->Write(JournalSource::Haptics, "PlayOneShot", {{"kind", "HeavyImpact"}});
  journal->Write(JournalSource::Rating, "Show");

  // Read while the journal is still open, as after a killed run.
  std::ifstream in(path);
  // Both lines must be visible through this second stream, so Write has to hand its line to the
  // file before it returns and not leave it in a buffer.
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_TRUE(nlohmann::json::accept(first)) << first;
  EXPECT_NE(second.find("\"name\":\"Show\""), std::string::npos) << second;
  EXPECT_EQ(journal->LineCount(), 2);
  std::filesystem::remove(path);
}

TEST(JournalTest, UnwritablePathIsAClearError) {
  std::string error;
  EXPECT_EQ(Journal::Open("/nonexistent-folder/run.jsonl", error), nullptr);
  EXPECT_NE(error.find("/nonexistent-folder/run.jsonl"), std::string::npos) << error;
}

TEST(JournalTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // A publisher's error name comes from the command line and may hold any bytes.
  const std::string bad = "fail\xff\xfe-\xc3";
  const std::string line = Journal::FormatLine(1, 0.0, JournalSource::Publisher, bad, {{"error", bad}, {"ok", "\xc3\xa9"}});
  ASSERT_TRUE(nlohmann::json::accept(line)) << line;
  const auto parsed = nlohmann::json::parse(line);
  EXPECT_EQ(parsed["name"], "fail\uFFFD\uFFFD-\uFFFD");
  EXPECT_EQ(parsed["args"]["error"], "fail\uFFFD\uFFFD-\uFFFD");
  EXPECT_EQ(parsed["args"]["ok"], "\u00e9") << "valid UTF-8 is kept as it is";
}

TEST(JournalTest, AFullDiskMarksTheJournalFailedAndWritesNoMore) {
  std::string error;
  // This Linux device opens normally and refuses writes with a disk-full error, so Open succeeds
  // and the failure shows up in Write. Lines that did not reach the file are not counted, hence 0
  // after two attempts.
  auto journal = Journal::Open("/dev/full", error);
  ASSERT_NE(journal, nullptr) << error;
  EXPECT_FALSE(journal->WriteFailed());
  journal->Write(JournalSource::Rating, "Show");
  journal->Write(JournalSource::Rating, "Show");
  EXPECT_TRUE(journal->WriteFailed());
  EXPECT_EQ(journal->LineCount(), 0);
}

TEST(JournalTest, NothingIsWrittenWhileOff) {
  // Holds only if captures in earlier tests switched the journal off again when they were
  // destroyed.
  ASSERT_FALSE(Journal::Enabled());
  Journal::RecordAudioEvent("CoinHit");  // must not crash or write anywhere
  SdkJournalCapture capture;
  EXPECT_TRUE(capture.Text().empty());
}

// A scripted headless run of the desktop SDKs: start-up, a level, a video, haptics and events.
std::string HeadlessRun() {
  SdkJournalCapture capture;
  Engine engine;
  SdkOptions options;
  options.headless = true;
  auto sdks = InstallDesktopSdks(options, engine);
  Sdks::Publisher().Initialize();
  test::RunSeconds(engine, 1.2);
  Sdks::Publisher().LevelStarted(0);
  Sdks::Haptics().PlayOneShot(HapticKind::MediumImpact);
  Sdks::Publisher().LevelCompleted(0, [] {});
  if (Sdks::AdMediation().IsRewardedVideoAvailable()) Sdks::AdMediation().ShowRewardedVideo("Skip");
  // The video must still be rewarded and closed with the time scale at zero, since the test below
  // looks for both events. Its countdown therefore cannot run on scaled time.
  Time::SetTimeScale(0.0f);
  test::RunSeconds(engine, 6.5);
  Sdks::Analytics().DesignEvent("SkipLevel", 0.0f);
  Sdks::Analytics().DesignEvent("RvForGift");
  return capture.Text();
}

TEST(JournalTest, HeadlessRunWritesTheSameBytesTwice) {
  const std::string first = HeadlessRun();
  const std::string second = HeadlessRun();
  // Equal bytes mean that no wall-clock time or other per-process value gets into a line. The
  // search for names below is needed too, because two empty or cut-short runs would also be equal.
  EXPECT_EQ(first, second);
  for (const char* expected : {"\"OnReady\"", "\"OnLevelCompletedDone\"", "\"OnRewardedVideoRewarded\"",
                               "\"OnRewardedVideoClosed\"", "\"PlayOneShot\"", "\"DesignEvent\""}) {
    EXPECT_NE(first.find(expected), std::string::npos) << expected << " missing from\n" << first;
  }
}

}  // namespace
}  // namespace rs
