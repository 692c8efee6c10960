#include "support/GameFixture.h"

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "platform/core/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/DeferredTemplateRef.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/AdsMode.h"
#include "platform/sdk/DesktopSdks.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiActions.h"
#include "player/CameraRigController.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "track/EndPlatformController.h"

#include <algorithm>
#include <string>

namespace rs::test {
namespace {

// The game scene with two copies of a short level that ends on the end platform.
class ResultsTest : public GameFixture {
 protected:
  void BootEndLevels() {
    if (!Load()) return;
    std::string error;
    const Template* level = library_.LoadTemplate("tests/levels/end_level.json", error);
    ASSERT_NE(level, nullptr) << error;
    Game().levels = {TemplateRef{level}, TemplateRef{level}};
    Frames(1);
    ASSERT_TRUE(Game().IsSdkReady());
  }

  bool Called(const std::string& call) const {
    const auto& calls = sdks_->Publisher().Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  static bool Shown(const RefBase& ref) {
    const Object* o = ref.GetObject();
    const auto* c = dynamic_cast<const Component*>(o);
    return c != nullptr && c->Owner().ActiveInHierarchy();
  }

  /// Presses a scene button by the action name the scene binds it to.
  static void Press(const char* action) {
    const UiActions::Handler* handler = UiActions::Find(action);
    ASSERT_NE(handler, nullptr) << action;
    (*handler)();
  }

  /// Starts the run and lets the ball die once the first moment's protection is over.
  void LoseTheLevel() {
    Tap();
    Frames(90);
    Game().player->OnPlayerDied();
  }

  void WinTheLevel() {
    Tap();
    ASSERT_TRUE(RunUntil([this] { return Game().player->playerWon; }, 10.0)) << "the ball never reached the end";
  }
};

TEST_F(ResultsTest, WinAtTheEndPlatformShowsTheSuccessButtonsAndNextLoadsTheNextLevel) {
  BootEndLevels();
  WinTheLevel();
  EXPECT_FALSE(Game().gameInPlay);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentLevelIndex, -1), 1) << "the win advances the stored level";
  ASSERT_TRUE(Game().activeEndPlatform);
  ASSERT_FALSE(Game().activeEndPlatform->confettis.empty());
  EXPECT_TRUE(Game().activeEndPlatform->confettis[0]->ActiveSelf());

  // The column is cashed in a second after the arrival; a second after the last ball the
  // publisher is told, and the buttons follow the half-second dimming.
  EXPECT_FALSE(Called("LevelCompleted 0"));
  ASSERT_TRUE(RunUntil([this] { return Called("LevelCompleted 0"); }, 3.0));
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 1.0));
  EXPECT_TRUE(Shown(Game().GetMoreCoinsButton)) << "a video is available, so the extra coins are offered";
  ASSERT_TRUE(Game().NextLevelButtonText);
  EXPECT_EQ(Game().NextLevelButtonText->Text(), "NO THANKS");
  EXPECT_GT(Prefs().GetInt(prefkeys::kCurrentScore, 0), 0) << "the ball's collection scored";

  Press("GameManager.OnNextLevelButtonHit");
  Frames(1);
  EXPECT_EQ(Game().currentLevelIndex, 1);
  EXPECT_EQ(Publisher().LevelsStarted().back(), 1);
  EXPECT_FALSE(Shown(Game().NextLevelButton));
  EXPECT_FALSE(Shown(Game().panelButtonsBackground));
  EXPECT_FALSE(Game().player->playerWon) << "the next level starts afresh";
}

TEST_F(ResultsTest, ReplayAfterAWinPlaysTheWonLevelAgainFromItsStart) {
  BootEndLevels();
  WinTheLevel();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 5.0));
  Press("GameManager.OnReplayLevelButtonHit");
  Frames(2);
  EXPECT_EQ(Game().currentLevelIndex, 0);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentLevelIndex, -1), 0);
  EXPECT_FALSE(Game().player->playerWon) << "the ball must not arrive on the end platform it left";
}

TEST_F(ResultsTest, AQuickStartLeavesTheNextLevelToBeReadWhileTheResultScreenWaits) {
  BootEndLevels();
  Game().levels[1] = DeferredTemplateRef("tests/levels/end_level.json", library_);
  WinTheLevel();  // the first touch came before the start screen had an idle frame
  EXPECT_EQ(Game().levels[1].Built(), nullptr) << "play frames read nothing";
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 10.0));
  Frames(2);
  EXPECT_NE(Game().levels[1].Built(), nullptr) << "the level after the won one, not the one after that";
}

TEST_F(ResultsTest, WithoutAVideoTheSuccessScreenOffersOnlyContinue) {
  Ads().SetMode(AdsMode::NoFill);
  BootEndLevels();
  WinTheLevel();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 5.0));
  ASSERT_TRUE(Game().NextLevelButtonText);
  EXPECT_EQ(Game().NextLevelButtonText->Text(), "CONTINUE");
  EXPECT_FALSE(Shown(Game().GetMoreCoinsButton));
}

TEST_F(ResultsTest, LossShowsTryAgainWhichReloadsTheSameLevel) {
  BootEndLevels();
  LoseTheLevel();
  EXPECT_FALSE(Game().gameInPlay);
  EXPECT_TRUE(Called("LevelFailed 0"));
  // The failure screen waits two seconds before it dims.
  Frames(110);
  EXPECT_FALSE(Shown(Game().TryAgainButton));
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().TryAgainButton); }, 1.0));
  EXPECT_TRUE(Shown(Game().SkipLevelButton));

  const size_t startsBefore = Publisher().LevelsStarted().size();
  Press("GameManager.OnTryAgainButtonHit");
  Frames(1);
  EXPECT_EQ(Publisher().LevelsStarted().size(), startsBefore + 1);
  EXPECT_EQ(Publisher().LevelsStarted().back(), 0);
  EXPECT_EQ(Game().currentLevelIndex, 0);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentLevelIndex, 0), 0);
  EXPECT_FALSE(Shown(Game().TryAgainButton));
}

TEST_F(ResultsTest, FailureScreenWithoutAVideoOffersOnlyTryAgain) {
  Ads().SetMode(AdsMode::NoFill);
  BootEndLevels();
  LoseTheLevel();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().TryAgainButton); }, 4.0));
  EXPECT_FALSE(Shown(Game().SkipLevelButton));
}

// The offer flag is raised on every fifth level and kept while no video can be shown.
TEST_F(ResultsTest, WinningTheFifthLevelRaisesTheBonusOfferWhichWaitsForAVideo) {
  Prefs().SetInt(prefkeys::kCurrentLevelIndex, 0);
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, 2);  // two levels a loop: index 0 of loop 2 is level 5
  Ads().SetMode(AdsMode::NoFill);
  BootEndLevels();
  ASSERT_EQ(Game().currentUserFacingLevel, 5);
  WinTheLevel();
  EXPECT_EQ(Prefs().GetInt(prefkeys::kOfferBonusLevel, 0), 1);
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 5.0));
  Press("GameManager.OnNextLevelButtonHit");
  Frames(1);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kOfferBonusLevel, 0), 1) << "no video: the offer is postponed";
  EXPECT_EQ(Game().currentLevelIndex, 1);
}

TEST_F(ResultsTest, EachResultScreenHasItsHeadingAndTheRunsPoints) {
  BootEndLevels();
  WinTheLevel();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 5.0));
  EXPECT_TRUE(Shown(Game().levelCompleteText));
  EXPECT_FALSE(Shown(Game().levelFailedText));
  ASSERT_TRUE(Game().runPointsText);
  EXPECT_EQ(Game().runPointsText->Text(), std::to_string(Game().LevelCoinCount()));
  EXPECT_GT(Game().LevelCoinCount(), 0);

  Press("GameManager.OnReplayLevelButtonHit");
  Frames(2);
  LoseTheLevel();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().TryAgainButton); }, 5.0));
  EXPECT_TRUE(Shown(Game().levelFailedText));
  EXPECT_FALSE(Shown(Game().levelCompleteText));
  EXPECT_EQ(Game().runPointsText->Text(), std::to_string(Game().LevelCoinCount()));
}

// ---- nothing allocated at the level end -----------------------------------------------------

// On the desktop SDKs the game ships with (the doubles log every call in text): a level won with
// five items on the stack, the payout of each ball (score and coins in one transaction), the
// publisher's level-completed round trip, the video check and the result screen's texts and
// fades. The first win of the process may allocate (first uses); the second must not.
TEST_F(ResultsTest, AWonLevelsPayoutAndResultScreenAllocateNothingAfterTheFirstWin) {
  ASSERT_TRUE(AllocationCounter::Enabled());
  sdks_.reset();
  auto desktop = InstallDesktopSdks(SdkOptions{}, engine_);
  ASSERT_TRUE(Load());
  std::string error;
  const Template* level = library_.LoadTemplate("tests/levels/end_level.json", error);
  ASSERT_NE(level, nullptr) << error;
  Game().levels = {TemplateRef{level}, TemplateRef{level}};
  ASSERT_TRUE(RunUntil([this] { return Game().IsSdkReady() && Game().currentLevel; }, 3.0));
  Journal::SetCurrent(nullptr);  // the journal writes text; play itself must not allocate
  PlayerStackController& stack = *Game().playerStack->GetComponent<PlayerStackController>();
  int firstPoints = 0;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 5; ++i) stack.AddItemToStack(Game().InstantiateNewStackItemMesh(StackItemMeshType::BallBlue, true, true));
    Frames(2);
    const uint64_t before = AllocationCounter::Count();
    WinTheLevel();
    ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 10.0));
    Frames(150);  // the caption's fade-in
    const uint64_t made = AllocationCounter::Count() - before;
    if (round == 0) {
      firstPoints = Game().LevelCoinCount();
    } else {
      EXPECT_EQ(made, 0u) << "allocations from the press to the result screen of a won level";
      EXPECT_EQ(Game().LevelCoinCount(), firstPoints) << "the second run paid as the first";
    }
    EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, 0), (round + 1) * firstPoints) << "every payout was stored";
    Press("GameManager.OnReplayLevelButtonHit");
    Frames(2);
  }
}

// ---- nothing of one level reaches the next ----------------------------------------------------

TEST_F(ResultsTest, TheCashedInColumnRestsOnThePlatform) {
  BootEndLevels();
  PlayerStackController& stack = *Game().playerStack->GetComponent<PlayerStackController>();
  for (int i = 0; i < 2; ++i) stack.AddItemToStack(Game().InstantiateNewStackItemMesh(StackItemMeshType::BallRed, true, true));
  WinTheLevel();
  const float rest = Game().player->Owner().Position().y;
  // Two items: balls leave at 1 s and 2 s after the arrival, the last at 3 s. Each lifts the body
  // by one unit, which then falls back onto the platform.
  double highest = rest;
  for (int frame = 0; frame < static_cast<int>(2.9 * 60.0); ++frame) {
    Frames(1);
    highest = std::max(highest, static_cast<double>(Game().player->Owner().Position().y));
  }
  EXPECT_NEAR(Game().player->Owner().Position().y, rest, 0.05f) << "the column came back down onto the platform";
  EXPECT_LT(highest, rest + 1.1) << "nothing but the step-up lifts it";
}

TEST_F(ResultsTest, NoFloatingTextOutlivesItsLevel) {
  BootEndLevels();
  WinTheLevel();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().NextLevelButton); }, 5.0));
  // The collection's "+N" texts are still rising when Next is pressed; the level break that
  // follows kills every tween, their only way to hide.
  Press("GameManager.OnNextLevelButtonHit");
  Frames(1);
  ASSERT_FALSE(Game().player->playerWon);
  for (const Ref<TextLabel>& text : Game().BonusPointsTexts()) EXPECT_FALSE(text->Owner().ActiveSelf());
  Frames(240);
  for (const Ref<TextLabel>& text : Game().BonusPointsTexts()) EXPECT_FALSE(text->Owner().ActiveSelf());
}

TEST_F(ResultsTest, DyingInsideAPreserveVelocityVolumeLeavesNoneOfItsEffectsToTheNextLevel) {
  BootEndLevels();
  Tap();
  Frames(90);
  // A preserve-velocity and a rotation-tracking volume around the ball, and a running boost.
  PlayerController& player = *Game().player;
  for (const char* tag : {"PreserveVelocity", "DisableRotationTracking"}) {
    SceneObject* volume = GetScene().CreateObject(tag, &Game().currentLevel->Owner());
    volume->SetTag(tag);
    volume->SetPosition(player.playerBall->Position());
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize(Vec3{8.0f});
    box->SetTrigger(true);
  }
  Frames(3);
  CameraRigController& rig = *Game().cameraRig->GetComponent<CameraRigController>();
  ASSERT_GT(player.preserveVelocity, 0.0f);
  ASSERT_TRUE(rig.disableRotationTracking);
  player.DoSpeedBoost(6.0f, 100.0f);
  player.OnPlayerDied();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().TryAgainButton); }, 4.0));
  Press("GameManager.OnTryAgainButtonHit");
  Frames(1);

  EXPECT_FALSE(player.playerDied);
  EXPECT_EQ(player.preserveVelocity, 0.0f);
  EXPECT_FALSE(player.isInSpeedBoost);
  EXPECT_FALSE(rig.disableRotationTracking);
  Tap();
  Frames(10);
  EXPECT_LT(glm::length(player.rb->Velocity()), player.startingVelocity + 0.5f) << "the launch is not boosted";
}

}  // namespace
}  // namespace rs::test
