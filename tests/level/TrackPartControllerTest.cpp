/*
 * Checks how a track piece gets its colours: from shared scheme materials, from overrides on its
 * own material instances, and from an emission pulse that runs until it is stopped. The fixtures
 * fill in the game's colour settings first, then each test builds a piece with MakePart, calls it
 * and reads the result back from its renderers. The scheme tests look right after the call, while
 * the pulse tests first move the clock with RunFrame or Seconds, since the tweens advance with the
 * frames.
 */
#include "level/TrackPartController.h"

#include "platform/core/AllocationCounter.h"
#include "platform/tween/Tween.h"
#include "support/LevelFixture.h"

namespace rs::test {
namespace {

// Green alone tells the four colours apart (0.1, 0.9, 1.0 and 0.0), so Emission can follow the
// pulse through that one channel.
constexpr ColorRGBA kDim{0.1f, 0.1f, 0.3f, 1.0f};
constexpr ColorRGBA kBright{1.0f, 0.9f, 0.2f, 1.0f};
constexpr ColorRGBA kLock{0.2f, 1.0f, 0.4f, 1.0f};
constexpr ColorRGBA kBlack{0.0f, 0.0f, 0.0f, 1.0f};

class TrackPartColoursTest : public LevelFixture {
 protected:
  TrackPartColoursTest() {
    // The last argument differs: scheme 1, made with true, is the one whose rails the tests below
    // expect to be hidden.
    game_->trackColorSchemes = {MakeScheme({1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, false),
                                MakeScheme({1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, true)};
    // The same scheme sits at index 1 in one list and at index 0 in the other, so a call that
    // reads the wrong list shows up as the wrong materials.
    game_->cycledTrackColorSchemes = {game_->trackColorSchemes[1]};
  }
  static void ExpectWears(const TrackPartController& part, const TrackColorScheme& scheme) {
    // Material addresses are compared, not colours, so an equal-looking copy of the scheme's
    // material would not pass.
    for (const Ref<MeshRenderer>& r : part.mainPlatformMeshes) {
      EXPECT_EQ(r->SharedMaterial(), scheme.trackMaterial.get());
    }
    for (const Ref<MeshRenderer>& r : part.railMeshes) {
      // Rail slots may be empty: the first test puts an empty Ref at the front, and the piece has
      // to step over it as this loop does.
      if (r) {
        EXPECT_EQ(r->SharedMaterial(), scheme.railMaterial.get());
      }
    }
    for (const Ref<MeshRenderer>& r : part.specialMeshes) {
      EXPECT_EQ(r->SharedMaterial(), scheme.specialMaterial.get());
    }
  }
};

TEST_F(TrackPartColoursTest, SchemesComeFromTheLevelIdOrTheOverridesList) {
  TrackPartController& part = MakePart("piece", 2, 2, 1);
  part.railMeshes.insert(part.railMeshes.begin(), Ref<MeshRenderer>());  // an empty rail slot
  level_->trackColorSchemeId = 0;

  part.SetTrackColorScheme();
  ExpectWears(part, game_->trackColorSchemes[0]);
  part.OverrideTrackColorScheme(0, true);  // the cycle's first member is scheme 1
  ExpectWears(part, game_->cycledTrackColorSchemes[0]);
  part.OverrideTrackColorScheme(0, false);
  ExpectWears(part, game_->trackColorSchemes[0]);
  // Setting the piece up again must leave it in the scheme that trackColorSchemeId names, here 0.
  part.InitPart(level_);
  ExpectWears(part, game_->trackColorSchemes[0]);
}

TEST_F(TrackPartColoursTest, RailsHideUnlessTheHideIsDisabled) {
  struct Case {
    bool disableHide;
    bool railsVisible;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    TrackPartController& part = MakePart("piece", 1, 2, 1);
    part.disableHideRailMaterial = c.disableHide;
    part.OverrideTrackColorScheme(1, false);
    for (const Ref<MeshRenderer>& r : part.railMeshes) EXPECT_EQ(r->Enabled(), c.railsVisible) << c.disableHide;
    for (const Ref<MeshRenderer>& r : part.mainPlatformMeshes) EXPECT_TRUE(r->Enabled());

    // The rails are shown by hand so that the next check sees what OverrideTrackColors does by
    // itself, not what the scheme call left behind. With disableHide false they must go hidden
    // again, though no scheme is named.
    for (const Ref<MeshRenderer>& r : part.railMeshes) r->SetEnabled(true);
    part.OverrideTrackColors({1, 1, 1, 1}, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1});
    for (const Ref<MeshRenderer>& r : part.railMeshes) EXPECT_EQ(r->Enabled(), c.railsVisible) << c.disableHide;
  }
}

TEST_F(TrackPartColoursTest, AnIndexOutsideTheListsChangesNothing) {
  TrackPartController& part = MakePart("piece", 1, 1, 1);
  // Scheme 1 is the known state to keep. The three calls after it use 5, 1 and -1, each outside
  // its list (of 2, 1 and 2 schemes), so both the materials and the hidden rails must stay as they
  // are.
  part.OverrideTrackColorScheme(1, false);
  level_->trackColorSchemeId = 5;
  part.SetTrackColorScheme();
  part.OverrideTrackColorScheme(1, true);
  part.OverrideTrackColorScheme(-1, false);
  ExpectWears(part, game_->trackColorSchemes[1]);
  for (const Ref<MeshRenderer>& r : part.railMeshes) EXPECT_FALSE(r->Enabled());
}

TEST_F(TrackPartColoursTest, ColourOverridesChangeOnlyThisPiecesOwnMaterials) {
  TrackPartController& a = MakePart("a", 2, 1, 1);
  TrackPartController& b = MakePart("b", 1, 1, 1);
  // Both pieces start on the same shared materials, so a colour written into one of those would be
  // seen by every piece that wears the scheme.
  a.OverrideTrackColorScheme(1, false);
  b.OverrideTrackColorScheme(1, false);
  const ColorRGBA track{0.9f, 0.4f, 0.1f, 1}, barrier{0.2f, 0.3f, 0.9f, 1}, detail{0.7f, 0.7f, 0.1f, 1};

  level_->OverrideTrackColors(track, barrier, detail);
  for (const Ref<MeshRenderer>& r : a.mainPlatformMeshes) ExpectColorNear(r->GetColor("_BaseColor"), track);
  ExpectColorNear(a.railMeshes[0]->GetColor("_BaseColor"), barrier);
  ExpectColorNear(a.specialMeshes[0]->GetColor("_BaseColor"), detail);
  ExpectColorNear(b.mainPlatformMeshes[0]->GetColor("_BaseColor"), track);
  // The shared scheme material is untouched: a third piece still wears its colour.
  ExpectColorNear(game_->trackColorSchemes[1].trackMaterial->color, {1, 1, 0, 1});
  // Renderers of one piece do not share an instance either: blackening the first must leave the
  // second at the track colour.
  a.mainPlatformMeshes[0]->SetColor("_BaseColor", {0, 0, 0, 1});
  ExpectColorNear(a.mainPlatformMeshes[1]->GetColor("_BaseColor"), track);
}

class TrackPartPulseTest : public LevelFixture {
 protected:
  TrackPartPulseTest() {
    game_->activatedControlEmissionDimColor = kDim;
    game_->activatedControlEmissionBrightColor = kBright;
    game_->activatedControlEmissionFinalLockColor = kLock;
  }
  static float Emission(MeshRenderer* r) { return r->GetColor("_EmissionColor").g; }
  static void ExpectAll(const TrackPartController& part, const ColorRGBA& c, float tolerance = 1e-4f) {
    for (MeshRenderer* r : Renderers(part)) ExpectColorNear(r->GetColor("_EmissionColor"), c, tolerance);
  }
};

TEST_F(TrackPartPulseTest, PulsesUpAndDownUntilStoppedThenLocksAndFades) {
  TrackPartController& part = MakePart("control", 2, 1, 1);
  // This duration covers one rise or one fall, so a full up-and-down takes twice as long.
  const float half = part.ColorPulseCycleDuration();
  part.StartActivatedColorPulseCycle();
  ExpectAll(part, kDim);

  // Sample the surface for several cycles: it turns from rising to falling once every half-cycle.
  MeshRenderer* surface = part.mainPlatformMeshes[0].Get();
  int turns = 0;
  float previous = Emission(surface), lowest = previous, highest = previous;
  bool rising = true;
  // Six half-cycles have five turning points between them, after halves 1 to 5, hence the check
  // for at least 5 turns.
  const int frames = static_cast<int>(6 * half / kFrame);
  for (int i = 0; i < frames; ++i) {
    engine_.RunFrame(kFrame);
    const float now = Emission(surface);
    // A turn is a step against the current direction: a drop while rising, or a gain while
    // falling. Going from 0.85 to 0.80 while rising flips the flag. Equal samples must be ruled
    // out, or two equal values during a fall would count as a turn.
    if ((now < previous) == rising && now != previous) {
      rising = !rising;
      ++turns;
    }
    lowest = std::min(lowest, now);
    highest = std::max(highest, now);
    previous = now;
  }
  EXPECT_GE(turns, 5);
  EXPECT_NEAR(lowest, kDim.g, 1e-4f);
  EXPECT_NEAR(highest, kBright.g, 1e-4f);
  // Every renderer of the piece follows the surface.
  for (MeshRenderer* r : Renderers(part)) EXPECT_NEAR(Emission(r), Emission(surface), 1e-4f);

  // The lock colour is there before another frame runs; only the fade from it to black takes time.
  part.StopActivatedColorPulseCycle();
  ExpectAll(part, kLock);
  // The extra 0.1 s lets the fade finish despite frame rounding. The four half-cycles after it
  // give a leftover pulse time to show itself on the black piece.
  Seconds(part.ColorPulseStopDuration() + 0.1);
  ExpectAll(part, kBlack);
  Seconds(4 * half);
  ExpectAll(part, kBlack);
  for (MeshRenderer* r : Renderers(part)) EXPECT_FALSE(Tween::IsTweening(r->GetMaterial()));
}

TEST_F(TrackPartPulseTest, APulsingPieceAllocatesNothingFrameToFrame) {
  if (!AllocationCounter::Enabled()) GTEST_SKIP() << "allocation counting is off in this build";
  TrackPartController& part = MakePart("control", 3, 2, 2);
  part.StartActivatedColorPulseCycle();
  Seconds(3 * part.ColorPulseCycleDuration());  // every renderer has its own material by now
  // The counted span holds steady pulsing, the stop and the whole fade, so none of these may take
  // heap memory.
  const uint64_t before = AllocationCounter::Count();
  Seconds(6 * part.ColorPulseCycleDuration());
  part.StopActivatedColorPulseCycle();
  Seconds(part.ColorPulseStopDuration());
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

TEST_F(TrackPartPulseTest, WithoutASurfaceTheDetailsPulseUpOnceAndRest) {
  // The repeat depends on the surface: with no main platform mesh, the rails and details rise from
  // dim to bright once, and no tween is left on them.
  TrackPartController& part = MakePart("railsOnly", 0, 2, 1);
  part.StartActivatedColorPulseCycle();
  Seconds(5 * part.ColorPulseCycleDuration());
  ExpectAll(part, kBright);
  for (MeshRenderer* r : Renderers(part)) EXPECT_FALSE(Tween::IsTweening(r->GetMaterial()));
}

TEST_F(TrackPartPulseTest, StoppingAPieceThatNeverPulsedStillFlashesAndFades) {
  TrackPartController& part = MakePart("idle", 1, 1, 1);
  part.StopActivatedColorPulseCycle();
  ExpectAll(part, kLock);
  // Halfway through the fade, green must lie strictly between 1.0 and 0, which tells a gradual
  // fade from a jump.
  Seconds(part.ColorPulseStopDuration() / 2);
  for (MeshRenderer* r : Renderers(part)) {
    EXPECT_LT(Emission(r), kLock.g);
    EXPECT_GT(Emission(r), 0.0f);
  }
  Seconds(part.ColorPulseStopDuration());
  ExpectAll(part, kBlack);
}

TEST_F(TrackPartPulseTest, StartingAgainRestartsFromDim) {
  TrackPartController& part = MakePart("control", 1, 1, 1);
  const float half = part.ColorPulseCycleDuration();
  part.StartActivatedColorPulseCycle();
  Seconds(half * 0.6);
  part.StartActivatedColorPulseCycle();
  ExpectAll(part, kDim);
  // Had the first start's chain survived, it would turn down at its own half-cycle end; the
  // restarted pulse is still rising then.
  MeshRenderer* surface = part.mainPlatformMeshes[0].Get();
  float previous = Emission(surface);
  // The second start came at 0.6 of the first rise, so the old chain would turn down 0.4 of a
  // half-cycle from now. Watching for 0.9 covers that moment and still ends before the new pulse's
  // own turn.
  for (int i = 0; i < static_cast<int>(half * 0.9 / kFrame); ++i) {
    engine_.RunFrame(kFrame);
    EXPECT_GE(Emission(surface), previous) << "frame " << i;
    previous = Emission(surface);
  }
}

TEST_F(TrackPartPulseTest, ApplyingASchemeDuringThePulseDoesNotReviveTheOldInstance) {
  game_->trackColorSchemes = {MakeScheme({1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1})};
  TrackPartController& part = MakePart("control", 1, 1, 1);
  part.StartActivatedColorPulseCycle();
  Seconds(part.ColorPulseCycleDuration() * 0.5);
  // The new scheme drops the renderers' instances with their tweens: the pulse ends there.
  part.OverrideTrackColorScheme(0, false);
  // Four more half-cycles give a surviving chain time to act; the renderer must still have no
  // instance of its own afterwards.
  Seconds(part.ColorPulseCycleDuration() * 4);
  EXPECT_FALSE(part.mainPlatformMeshes[0]->HasMaterialInstance());
}

TEST_F(TrackPartPulseTest, DestroyingAPulsingPieceEndsThePulse) {
  TrackPartController& part = MakePart("control", 2, 1, 1);
  // The surface sits on another object that outlives the piece.
  SceneObject* outside = engine_.GetScene().CreateObject("outsideSurface");
  MeshRenderer* kept = outside->AddComponent<MeshRenderer>();
  part.mainPlatformMeshes.emplace_back(kept);
  part.StartActivatedColorPulseCycle();
  Seconds(part.ColorPulseCycleDuration() * 0.5);
  // The piece goes at mid-rise. The tween on the outside surface may finish that rise, so it rests
  // at bright, but no fall may be chained after it.
  engine_.GetScene().Destroy(&part.Owner());
  Seconds(part.ColorPulseCycleDuration() * 4);
  EXPECT_FALSE(Tween::IsTweening(kept->GetMaterial()));
  EXPECT_NEAR(Emission(kept), kBright.g, 1e-4f);
}

}  // namespace
}  // namespace rs::test
