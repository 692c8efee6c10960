/*
 * Runs the desktop publisher alone on a notification queue and checks when its answers arrive and
 * what they hold. The fixture is itself an engine system: the publisher's notifications wait in
 * the queue until a frame calls DeliverNotifications, so a test sees nothing until it runs the
 * engine. Make builds the publisher and records each load result and ready signal with its real
 * time. The tests cover start-up, failure, level callbacks, the privacy page and tracking consent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/Engine.h"
#include "platform/sdk/DesktopPublisher.h"
#include "platform/sdk/PrivacyPage.h"
#include "support/SdkTestBed.h"

namespace rs {
namespace {

// A publisher on its own queue, delivered by a minimal system in the engine's frame loop.
class DesktopPublisherTest : public testing::Test, public EngineSystem {
 protected:
  DesktopPublisherTest() { engine.AddSystem(this); }
  // Runs before the members are destroyed, so the engine is still there to let go of the fixture.
  ~DesktopPublisherTest() override { engine.RemoveSystem(this); }
  // Deliveries are timed by real time, so freezing the time scale does not hold them back.
  void DeliverNotifications(Engine&) override { queue.Deliver(Time::RealtimeSinceStartup()); }

  // Subscribes before handing the publisher out, so that nothing sent after Initialize is missed.
  // Calling it again replaces the publisher and leaves earlier references dangling.
  DesktopPublisher& Make(const DesktopPublisherDef& def = {}) {
    publisher = std::make_unique<DesktopPublisher>(queue, def);
    publisher->Loaded().Subscribe([this](bool success, const PublisherError& error) {
      loads.push_back({success, error, Time::RealtimeSinceStartup()});
    });
    publisher->Ready().Subscribe([this] { readyTimes.push_back(Time::RealtimeSinceStartup()); });
    return *publisher;
  }

  struct Load {
    bool success;
    PublisherError error;
    // When the result was delivered, so that a later Ready can be measured from it.
    double time;
  };
  Engine engine;
  NotificationQueue queue;
  std::unique_ptr<DesktopPublisher> publisher;
  std::vector<Load> loads;
  std::vector<double> readyTimes;
};

TEST_F(DesktopPublisherTest, StartUpAnswersAfterTheDelayOnRealTimeEvenWithTimeFrozen) {
  DesktopPublisherDef def;
  def.startDelaySeconds = 0.5;
  Make(def).Initialize();
  // From here scaled time stands still, so the answer can come just from real time: none at 0.45
  // s, one by 0.55 s for a delay of 0.5 s.
  Time::SetTimeScale(0.0f);
  EXPECT_TRUE(loads.empty()) << "answered inside Initialize";
  test::RunSeconds(engine, 0.45);
  EXPECT_TRUE(loads.empty());
  test::RunSeconds(engine, 0.1);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_TRUE(loads[0].success);
  ASSERT_EQ(readyTimes.size(), 1u);
  // Compared with an absolute time, which relies on real time standing at zero when Initialize is
  // called. One frame of 1/60 s is allowed, because delivery waits for a frame.
  EXPECT_NEAR(readyTimes[0], 0.5, 1.0 / 60.0);
  publisher->Initialize();  // ignored: one start-up per run
  // Twice the start-up delay, enough for a second answer to show if the repeated call had started
  // one.
  test::RunSeconds(engine, 1.0);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(readyTimes.size(), 1u);
}

TEST_F(DesktopPublisherTest, FailedStartUpReportsTheErrorThenGoesOnOffline) {
  DesktopPublisherDef def;
  def.failName = "Timeout";
  def.readyAfterFailureSeconds = 2.0;
  Make(def).Initialize();
  test::RunSeconds(engine, 1.0);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_FALSE(loads[0].success);
  EXPECT_EQ(loads[0].error.code, 2);
  EXPECT_EQ(loads[0].error.name, "Timeout");
  EXPECT_TRUE(readyTimes.empty());
  test::RunSeconds(engine, 2.0);
  ASSERT_EQ(readyTimes.size(), 1u);
  // The two seconds count from the failure, not from Initialize. That is why Ready is still
  // missing at 1 s and has come by 3 s.
  EXPECT_NEAR(readyTimes[0] - loads[0].time, 2.0, 1.0 / 60.0);
}

TEST_F(DesktopPublisherTest, FailureWithoutReadyLeavesTheGameWaiting) {
  DesktopPublisherDef def;
  def.failName = "";
  // A negative delay stands for no Ready at all, and ten seconds of running must bring none.
  def.readyAfterFailureSeconds = -1.0;
  Make(def).Initialize();
  test::RunSeconds(engine, 10.0);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].error.name, "");
  EXPECT_TRUE(readyTimes.empty());
}

// The known names map to codes 1 to 5. Other text gets 99 but is kept as the name, so "Banana"
// gives code 99 and the name "Banana".
TEST_F(DesktopPublisherTest, ErrorNamesKeepTheirCodesAndUnknownNamesKeepTheirText) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"NoConnection", 1}, {"Timeout", 2}, {"InvalidAppKey", 3}, {"ConsentRequired", 4}, {"ServerError", 5},
      {"Banana", 99},      {"", 99}};
  for (const auto& [name, code] : cases) {
    const PublisherError error = DesktopPublisher::ErrorFromName(name);
    EXPECT_EQ(error.code, code) << name;
    EXPECT_EQ(error.name, name);
  }
}

TEST_F(DesktopPublisherTest, LevelCallbacksRunOnceAfterTheDelayWhileTimeIsFrozen) {
  DesktopPublisherDef def;
  def.levelDoneSeconds = 0.25;
  DesktopPublisher& p = Make(def);
  int won = 0;
  int lost = 0;
  // Frozen before the calls, so the 0.25 s delay has to pass on real time: nothing at 0.2 s, both
  // callbacks later.
  Time::SetTimeScale(0.0f);
  p.LevelCompleted(4, [&] { ++won; });
  p.LevelFailed(5, [&] { ++lost; });
  EXPECT_EQ(won + lost, 0) << "ran inside the call";
  test::RunSeconds(engine, 0.2);
  EXPECT_EQ(won + lost, 0);
  // Far longer than the delay, so a callback that ran twice would push its counter past 1.
  test::RunSeconds(engine, 5.0);
  EXPECT_EQ(won, 1);
  EXPECT_EQ(lost, 1);
}

TEST_F(DesktopPublisherTest, PrivacyPageHeadlessIsLoggedAndTheBuiltInPageWritten) {
  const std::string folder = testing::TempDir() + "rs_privacy_test";
  // Removes a page left by an earlier run, which would otherwise pass for one written by this
  // test.
  std::filesystem::remove_all(folder);
  DesktopPublisherDef def;
  def.dataFolder = folder;
  Make(def).OpenPrivacyPage();
  const std::string page = folder + "/privacy.html";
  ASSERT_TRUE(std::filesystem::exists(page));
  EXPECT_EQ(publisher->LastPrivacyUrl(), PrivacyPage::FileUrl(page));
  std::ifstream in(page);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("<title>Rollstack - Privacy</title>"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST_F(DesktopPublisherTest, PrivacyPageGivenThatExistsIsUsedAsIs) {
  // The spaces are deliberate: in the URL they have to turn into %20, as checked below.
  const std::string own = testing::TempDir() + "rs own privacy.html";
  std::ofstream(own) << "<html></html>";
  DesktopPublisherDef def;
  def.privacyPage = own;
  Make(def).OpenPrivacyPage();
  // Position 0 means that the URL starts with the scheme, not just that it contains it.
  EXPECT_EQ(publisher->LastPrivacyUrl().find("file:///"), 0u);
  EXPECT_NE(publisher->LastPrivacyUrl().find("rs%20own%20privacy.html"), std::string::npos)
      << publisher->LastPrivacyUrl();
  std::filesystem::remove(own);
}

TEST_F(DesktopPublisherTest, TrackingQueryAndRequestFollowTheSettings) {
  DesktopPublisherDef def;
  def.trackingRequired = true;
  def.trackingAnswer = TrackingAuthorization::Denied;
  DesktopPublisher& p = Make(def);
  std::vector<TrackingAuthorization> answers;
  p.TrackingAuthorizationChanged().Subscribe([&](TrackingAuthorization a) { answers.push_back(a); });
  EXPECT_TRUE(p.TrackingAuthorizationRequired());
  EXPECT_EQ(p.TrackingStatus(), TrackingAuthorization::NotDetermined);
  // Asking does not answer inside the call. The answer set in def is delivered by the next frame,
  // and the status then moves from NotDetermined to Denied.
  p.RequestTrackingAuthorization();
  EXPECT_TRUE(answers.empty());
  engine.RunFrames(1);
  EXPECT_EQ(answers, (std::vector<TrackingAuthorization>{TrackingAuthorization::Denied}));
  EXPECT_EQ(p.TrackingStatus(), TrackingAuthorization::Denied);
}

}  // namespace
}  // namespace rs
