/*
 * Exercises the fake publisher SDK inside a test bed: what it announces, which calls it logs and
 * which misuse it reports. Requests go in through Sdks::Publisher() or the fixture's reference,
 * which reach the same fake. Answers come back through the Loaded and Ready events or through
 * level callbacks, and they arrive while the bed runs frames, not inside the request. Tests that
 * watch an event therefore subscribe before they call Initialize and run frames before they look.
 */
#include <gtest/gtest.h>

#include "platform/sdk/FakePublisher.h"
#include "support/SdkTestBed.h"

namespace rs {
namespace {

class FakePublisherTest : public testing::Test {
 protected:
  // Must stay above publisher: members are initialised in declaration order, and the reference is
  // taken through bed.sdks.
  test::SdkTestBed bed;
  FakePublisher& publisher = bed.sdks->Publisher();
};

TEST_F(FakePublisherTest, StartUpComesInTheNextFrameAndTheGameMayStartALevelFromReady) {
  std::vector<std::string> seen;
  publisher.Loaded().Subscribe(
      [&](bool success, const PublisherError&) { seen.push_back(success ? "loaded" : "failed"); });
  publisher.Ready().Subscribe([&] {
    seen.push_back("ready");
    // Called from inside the ready handler, so the fake must already count as ready when it emits
    // the event; otherwise this call would be listed as a contract violation.
    Sdks::Publisher().LevelStarted(0);
  });
  Sdks::Publisher().Initialize();
  EXPECT_TRUE(seen.empty());
  bed.RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "ready"}));
  EXPECT_EQ(publisher.Calls(), (std::vector<std::string>{"Initialize", "LevelStarted 0"}));
  EXPECT_TRUE(bed.sdks->ContractViolations().empty());
}

TEST_F(FakePublisherTest, ScriptedFailureWithoutReady) {
  publisher.SetStartResult(false, PublisherError{7, "NoConnection"});
  // The missing ready is scripted apart from the failed load, and the full second run below leaves
  // time for a late one to show up.
  publisher.SetSendsReady(false);
  PublisherError got;
  bool ready = false;
  publisher.Loaded().Subscribe([&](bool, const PublisherError& e) { got = e; });
  publisher.Ready().Subscribe([&] { ready = true; });
  publisher.Initialize();
  bed.RunSeconds(1.0);
  EXPECT_EQ(got.code, 7);
  EXPECT_EQ(got.name, "NoConnection");
  EXPECT_FALSE(ready);
}

TEST_F(FakePublisherTest, HeldLevelCallbacksRunOnceEachAfterRelease) {
  publisher.Initialize();
  bed.RunFrames(1);
  publisher.SetHoldLevelCallbacks(true);
  std::vector<std::string> order;
  publisher.LevelCompleted(2, [&] { order.push_back("won 2"); });
  publisher.LevelFailed(3, [&] { order.push_back("lost 3"); });
  bed.RunSeconds(2.0);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(publisher.HeldLevelCallbacks(), 2);
  // Releasing puts the callbacks back on the frame loop and does not run them, so order is still
  // empty right after it. They then run in the order of the level calls.
  publisher.ReleaseLevelCallbacks();
  EXPECT_TRUE(order.empty()) << "released callbacks ran inside the call";
  bed.RunFrames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"won 2", "lost 3"}));
  EXPECT_EQ(publisher.LevelCallbacksRun(), 2);
  EXPECT_TRUE(bed.sdks->ContractViolations().empty());
}

TEST_F(FakePublisherTest, MisuseIsReported) {
  publisher.LevelStarted(0);  // before ready
  publisher.Initialize();
  publisher.Initialize();  // twice
  bed.RunFrames(1);
  // One call can break two rules and then gives two entries, the negative level before the missing
  // callback. Four bad calls would otherwise not match: three calls here produce four messages.
  publisher.LevelCompleted(-1, {});  // negative, no callback
  const auto& v = bed.sdks->ContractViolations();
  const std::vector<std::string> expected = {
      "publisher: LevelStarted before the ready notification", "publisher: Initialize called twice",
      "publisher: LevelCompleted with the negative level -1", "publisher: LevelCompleted without a callback"};
  EXPECT_EQ(v, expected);
}

TEST_F(FakePublisherTest, TrackingAnswerIsScripted) {
  publisher.SetTrackingRequired(true);
  publisher.SetTrackingAnswer(TrackingAuthorization::Authorized);
  EXPECT_TRUE(publisher.TrackingAuthorizationRequired());
  publisher.RequestTrackingAuthorization();
  bed.RunFrames(1);
  EXPECT_EQ(publisher.TrackingStatus(), TrackingAuthorization::Authorized);
}

}  // namespace
}  // namespace rs
