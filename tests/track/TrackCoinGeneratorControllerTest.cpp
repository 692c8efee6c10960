/*
 * Checks the coin layout of single track parts against positions worked out by hand. A test makes
 * a part from a start point, an end point and a number of positions, sets the generator's fields,
 * calls Init and reads the coins back from the part's children in creation order. Straight parts
 * cover the patterns, the on/off runs and odd counts; curves and hills add arcs and surface
 * height. The runs share two scratch transforms held by the game, so the tests also check what
 * state a run leaves them in.
 */
#include "track/CoinFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

#include <cmath>
#include <string>
#include <vector>

namespace rs::test {
namespace {

using CoinLayoutTest = CoinFixture;

// Lateral offsets (along the part's right axis, +X here) of the coins laid on a straight part
// along +Z of 10 positions, with d = 1 and F = 5, worked out by hand: positions sit 0.5, 1.5 ...
// 9.5 along the part; the linear zig-zag steps by 2d / F = 0.4; the eased one follows
// d * cos(pi k / F), i.e. cos 36 deg = 0.8090 and cos 72 deg = 0.3090.
struct PatternCase {
  GenerationPattern pattern;
  // Positions times this number gives the coins laid, so the offsets of a three-coin row stand
  // together in the list.
  int coinsPerPosition;
  std::vector<float> offsets;  // per coin, in creation order
};

// These are cos(pi / 5) and cos(2 pi / 5), the inner steps of the eased wave for F = 5 and d = 1.
constexpr float c36 = 0.809017f;
constexpr float c72 = 0.309017f;

std::vector<float> Repeat(const std::vector<float>& row, int times) {
  std::vector<float> out;
  // Appends the whole row again for each round, so a row of five repeated twice serves ten
  // positions.
  for (int i = 0; i < times; ++i) out.insert(out.end(), row.begin(), row.end());
  return out;
}

// ZigZag climbs from -1 by 0.4 and reaches 1 at the sixth position, then turns back. Zig starts
// again at -1 there, so its rows end at 0.6 and never reach 1; Zag is its mirror image. The filled
// patterns put the centre coin first and then the pairs to either side, and the list follows that
// order. The table is built once, on the first call.
const std::vector<PatternCase>& PatternCases() {
  static const std::vector<PatternCase> cases = {
      {GenerationPattern::Default, 1, Repeat({0.0f}, 10)},
      {GenerationPattern::OffsetMinusOne, 1, Repeat({-1.0f}, 10)},
      {GenerationPattern::OffsetPlusOne, 1, Repeat({1.0f}, 10)},
      {GenerationPattern::ZigZag, 1, {-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f, 0.6f, 0.2f, -0.2f, -0.6f}},
      {GenerationPattern::Zig, 1, Repeat({-1.0f, -0.6f, -0.2f, 0.2f, 0.6f}, 2)},
      {GenerationPattern::Zag, 1, Repeat({1.0f, 0.6f, 0.2f, -0.2f, -0.6f}, 2)},
      {GenerationPattern::Filled, 3, Repeat({0.0f, -1.0f, 1.0f}, 10)},
      {GenerationPattern::FilledDense, 5, Repeat({0.0f, -1.0f, 1.0f, -0.5f, 0.5f}, 10)},
      {GenerationPattern::ZigZagEased, 1, {-1.0f, -c36, -c72, c72, c36, 1.0f, c36, c72, -c72, -c36}},
      {GenerationPattern::ZigEased, 1, Repeat({-1.0f, -c36, -c72, c72, c36}, 2)},
      {GenerationPattern::ZagEased, 1, Repeat({1.0f, c36, c72, -c72, -c36}, 2)},
  };
  return cases;
}

TEST_F(CoinLayoutTest, EveryPatternOnAStraightPartOfTenPositionsLandsWhereWorkedOutByHand) {
  for (const PatternCase& c : PatternCases()) {
    SCOPED_TRACE("pattern " + std::to_string(static_cast<int>(c.pattern)));
    TrackCoinGeneratorController& generator = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 10);
    generator.generationPattern = c.pattern;
    generator.Init();
    const std::vector<SceneObject*> coins = Coins(generator.Owner());
    ASSERT_EQ(coins.size(), c.offsets.size());
    for (size_t i = 0; i < coins.size(); ++i) {
      // Integer division finds the position a coin belongs to. With three coins per position,
      // coins 3, 4 and 5 give 1, so they sit at 1.5 along the part.
      const float along = 0.5f + static_cast<float>(i / static_cast<size_t>(c.coinsPerPosition));
      ExpectVecNear(coins[i]->Position(), Vec3{c.offsets[i], 0.5f, along}, 1e-4f);
    }
  }
}

TEST_F(CoinLayoutTest, AStraightPartTurnedAndPlacedElsewhereCarriesItsPatternAlongItsOwnAxes) {
  // Turned 90 degrees, the part runs along +X and its right axis points along -Z.
  TrackCoinGeneratorController& generator =
      MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 8.0f}, 4, Vec3{10.0f, 2.0f, 5.0f}, 90.0f);
  generator.generationPattern = GenerationPattern::OffsetPlusOne;
  generator.Init();
  const std::vector<SceneObject*> coins = Coins(generator.Owner());
  ASSERT_EQ(coins.size(), 4u);
  for (size_t i = 0; i < coins.size(); ++i) {
    // Eight units over four positions give steps of 2 starting at 1, so x runs 11, 13, 15, 17. The
    // offset of +1 along the right axis takes z from 5 to 4, and the float height of 0.5 takes y
    // from 2 to 2.5.
    ExpectVecNear(coins[i]->Position(), Vec3{10.0f + 1.0f + 2.0f * static_cast<float>(i), 2.5f, 4.0f});
    // The coins face along the part.
    ExpectVecNear(coins[i]->Forward(), Vec3{1.0f, 0.0f, 0.0f});
  }
}

TEST_F(CoinLayoutTest, ASlopedStraightPartStepsByTheLevelLengthAlongTheSlope) {
  // From (0, 0, 0) down to (0, -6, 8): D = 8, N = 4, steps of 2 along the unit slope (0, -0.6, 0.8).
  TrackCoinGeneratorController& generator = MakePart(Vec3{0.0f}, Vec3{0.0f, -6.0f, 8.0f}, 4);
  generator.Init();
  const std::vector<SceneObject*> coins = Coins(generator.Owner());
  ASSERT_EQ(coins.size(), 4u);
  for (size_t i = 0; i < coins.size(); ++i) {
    // The step comes from the level length of 8, not from the slope's own length of 10, so the
    // coins lie at 1, 3, 5 and 7 along the slope. The first is at y = 0.5 - 0.6 = -0.1 and z =
    // 0.8, and the last stops 3 short of the lower end.
    const float s = 1.0f + 2.0f * static_cast<float>(i);
    ExpectVecNear(coins[i]->Position(), Vec3{0.0f, 0.5f - 0.6f * s, 0.8f * s});
  }
}

// Which of the positions carry coins with on/off runs.
struct RunCase {
  int on;
  int off;
  std::string carried;  // one character per position: 'x' coins, '.' none
};

TEST_F(CoinLayoutTest, OnOffRunsHaveTheirLengthsStartingWithCoins) {
  const RunCase cases[] = {
      {3, 3, "xxx...xxx..."},
      {2, 1, "xx.xx.xx.x"},
      {1, 1, "x.x.x.x."},
      {1, 4, "x....x....x"},
      {0, -2, "x.x.x.x."},  // a count below 1 acts as 1
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " on, " + std::to_string(c.off) + " off");
    // The expected string also sets the number of positions. The part is made as long as that
    // number, so one position takes one unit of track.
    const int n = static_cast<int>(c.carried.size());
    TrackCoinGeneratorController& generator = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, static_cast<float>(n)}, n);
    generator.enableIntermittent = true;
    generator.intOnCount = c.on;
    generator.intOffCount = c.off;
    generator.Init();
    std::string carried(static_cast<size_t>(n), '.');
    for (const SceneObject* coin : Coins(generator.Owner())) {
      // Position k has its coin at z = k + 0.5, and rounding down gives k back as the index into
      // the string.
      carried[static_cast<size_t>(std::floor(coin->Position().z))] = 'x';
    }
    EXPECT_EQ(carried, c.carried);
  }
}

// With two on and one off, positions 2, 5 and 8 stay empty. The offset moves on per coin laid and
// not per position, so the coin at position 3 has -0.2, where an unbroken zig-zag would have 0.2.
TEST_F(CoinLayoutTest, AZigZagWithGapsGoesOnFromTheLastCoinLaid) {
  TrackCoinGeneratorController& generator = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 10);
  generator.generationPattern = GenerationPattern::ZigZag;
  generator.enableIntermittent = true;
  generator.intOnCount = 2;
  generator.intOffCount = 1;
  generator.Init();
  const std::vector<SceneObject*> coins = Coins(generator.Owner());
  // The pairs hold the distance along the part first and the lateral offset second.
  const float expected[][2] = {{0.5f, -1.0f}, {1.5f, -0.6f}, {3.5f, -0.2f}, {4.5f, 0.2f},
                               {6.5f, 0.6f},  {7.5f, 1.0f},  {9.5f, 0.6f}};
  ASSERT_EQ(coins.size(), std::size(expected));
  for (size_t i = 0; i < coins.size(); ++i) {
    EXPECT_NEAR(coins[i]->Position().z, expected[i][0], 1e-4f);
    EXPECT_NEAR(coins[i]->Position().x, expected[i][1], 1e-4f);
  }
}

TEST_F(CoinLayoutTest, DegenerateCountsLayNothingOrOneLineWithoutFault) {
  TrackCoinGeneratorController& none = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 0);
  none.Init();
  EXPECT_TRUE(Coins(none.Owner()).empty());
  // Dividing the part's length by zero positions could leave an infinite or undefined value in the
  // shared cursor, which later runs use as well.
  EXPECT_TRUE(std::isfinite(Game().utilTransform->Position().z));

  // A zig-zag of frequency 0 steps like one of frequency 1: from side to side.
  TrackCoinGeneratorController& flat = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 4.0f}, 4);
  flat.generationPattern = GenerationPattern::ZigZag;
  // Taken as 1, the frequency gives a step of 2d / F = 2, which is the whole way from -1 to 1, so
  // the coins alternate between the sides.
  flat.zigZagFrequency = 0;
  flat.Init();
  const std::vector<SceneObject*> line = Coins(flat.Owner());
  ASSERT_EQ(line.size(), 4u);
  for (size_t i = 0; i < line.size(); ++i) EXPECT_NEAR(line[i]->Position().x, i % 2 == 0 ? -1.0f : 1.0f, 1e-4f);

  // Filled with d = 0 stacks its three coins on one point.
  TrackCoinGeneratorController& stacked = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 2.0f}, 1);
  stacked.generationPattern = GenerationPattern::Filled;
  stacked.centerToSideDistance = 0.0f;
  stacked.Init();
  const std::vector<SceneObject*> coins = Coins(stacked.Owner());
  // The offsets fall together but are not merged: the single position of this part still gets
  // three coins, at the middle of its length of 2.
  ASSERT_EQ(coins.size(), 3u);
  for (const SceneObject* coin : coins) ExpectVecNear(coin->Position(), Vec3{0.0f, 0.5f, 1.0f});
}

TEST_F(CoinLayoutTest, EveryRunAddsAFullSetAndOnlyInitIgnoresTheSwitch) {
  TrackCoinGeneratorController& generator = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 5);
  generator.autoInitCoinGeneration = true;  // but not EnableCoinGeneration
  // The automatic start needs both switches, so this frame lays nothing.
  Frames(1);
  EXPECT_TRUE(Coins(generator.Owner()).empty());
  generator.Init();
  generator.Init();
  // Init neither looks at the switch nor clears earlier coins, so two runs over five positions
  // leave ten.
  EXPECT_EQ(Coins(generator.Owner()).size(), 10u);
}

// A right curve of 90 degrees round C = (8, 0, 0) from S = (0, 0, 0); a left one round (-8, 0, 0).
Vec3 OnArc(bool left, float degrees, float radius) {
  const float a = degrees * math::kDegToRad;
  const float side = left ? -1.0f : 1.0f;
  // At 0 degrees and radius 8 this is the start of the part, raised by 0.5; at 90 degrees it is
  // (8, 0.5, 8). A smaller radius moves the point towards the centre, and the left curve mirrors
  // x.
  return Vec3{side * (8.0f - radius * std::cos(a)), 0.5f, radius * std::sin(a)};
}

TEST_F(CoinLayoutTest, CurveCoinsSitAtTheMiddlesOfEqualArcSegmentsInTheSenseOfTheTurn) {
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "left" : "right");
    TrackCoinGeneratorController& generator = MakeCurve(left, 3);
    generator.Init();
    const std::vector<SceneObject*> coins = Coins(generator.Owner());
    ASSERT_EQ(coins.size(), 3u);
    // Three positions share 90 degrees in segments of 30, whose middles are 15, 45 and 75.
    const float angles[] = {15.0f, 45.0f, 75.0f};
    for (size_t i = 0; i < coins.size(); ++i) ExpectVecNear(coins[i]->Position(), OnArc(left, angles[i], 8.0f));
    // The first coin faces along the track there, whatever the cursor held before.
    const float a = 15.0f * math::kDegToRad;
    // The direction of travel is the tangent of the arc, at a right angle to the radius: (sin a,
    // 0, cos a) for a right curve, with x mirrored for a left one.
    ExpectVecNear(coins[0]->Forward(), Vec3{(left ? -1.0f : 1.0f) * std::sin(a), 0.0f, std::cos(a)});
  }
}

TEST_F(CoinLayoutTest, OnACurveSideLinesAreRadialButEasedZigZagsFollowThePartsRightAxis) {
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "left" : "right");
    TrackCoinGeneratorController& inside = MakeCurve(left, 3);
    inside.generationPattern = GenerationPattern::OffsetMinusOne;
    inside.Init();
    const std::vector<SceneObject*> coins = Coins(inside.Owner());
    ASSERT_EQ(coins.size(), 3u);
    // An offset of -1 brings the coin to radius 7 on both curves, so the side line runs inside the
    // turn whichever way the track bends.
    EXPECT_NEAR(glm::length(coins[1]->Position() - Vec3{left ? -8.0f : 8.0f, 0.5f, 0.0f}), 7.0f, 1e-4f);
    ExpectVecNear(coins[1]->Position(), OnArc(left, 45.0f, 7.0f));

    TrackCoinGeneratorController& eased = MakeCurve(left, 3);
    eased.generationPattern = GenerationPattern::ZigZagEased;
    eased.Init();
    const std::vector<SceneObject*> wave = Coins(eased.Owner());
    ASSERT_EQ(wave.size(), 3u);
    // The eased wave starts at -1 along the part's fixed right axis, here -X. That leads away from
    // the centre on a right curve and towards it on a left one, unlike the side lines above.
    ExpectVecNear(wave[0]->Position(), OnArc(left, 15.0f, 8.0f) + Vec3{-1.0f, 0.0f, 0.0f});
  }
}

TEST_F(CoinLayoutTest, ScratchTransformsEndEveryRunDetachedFromAnyParent) {
  SceneObject& cursor = *Game().utilTransform;
  SceneObject& pivot = *Game().utilTransform2;
  SceneObject* holder = GetScene().CreateObject("holder");
  holder->SetPosition(Vec3{3.0f, 0.0f, 0.0f});
  // Both scratch transforms start below a parent that is off the origin. A run that kept this
  // parent would leave them attached, and the holder's child count below would not be zero.
  cursor.SetParent(holder);
  pivot.SetParent(holder);
  TrackCoinGeneratorController& curve = MakeCurve(false, 6);
  curve.Init();
  EXPECT_EQ(cursor.Parent(), nullptr);
  EXPECT_EQ(pivot.Parent(), nullptr);
  EXPECT_EQ(Coins(curve.Owner()).size(), 6u);
  EXPECT_EQ(holder->ChildCount(), 0u);

  // A straight part is run as well, so that the rule is checked for a second type of part.
  TrackCoinGeneratorController& straight = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 3);
  straight.Init();
  EXPECT_EQ(cursor.Parent(), nullptr);
  EXPECT_EQ(pivot.Parent(), nullptr);
}

// A hill (away from the test level's track) whose surface a ray from each coin must meet h = 0.5 below.
TEST_F(CoinLayoutTest, HillCoinsSitOnTheSurfaceAndRowsTakeTheCentreHeight) {
  TrackCoinGeneratorController& generator =
      MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 10, Vec3{50.0f, -30.0f, 50.0f}, 30.0f);
  SceneObject* surface = GetScene().CreateObject("surface", &generator.Owner());
  auto* hill = surface->AddComponent<MeshCollider>();
  hill->SetProceduralShape(MeshShape::Hill, Vec3{5.0f, 0.5f, 10.0f}, 90.0f, 5.0f, 16, 2.0f);
  generator.trackPartType = TrackPartType::Hill;
  generator.hillCollider = hill;
  generator.generationPattern = GenerationPattern::Filled;
  generator.Init();
  const std::vector<SceneObject*> coins = Coins(generator.Owner());
  ASSERT_EQ(coins.size(), 30u);
  float highest = -1e9f;
  for (const SceneObject* coin : coins) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(coin->Position(), -math::kUp, 10.0f, hit));
    // The ray must meet this hill and no other collider, or the distance would say nothing about
    // the hill's surface.
    EXPECT_EQ(hit.collider.Get(), hill);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    highest = std::max(highest, coin->Position().y);
  }
  // The crest, 2 above the ends, lies between the fifth and sixth positions (0.5 away from each).
  EXPECT_NEAR(highest, -30.0f + 2.0f * 4.5f / 5.0f + 0.5f, 1e-3f);
}

TEST_F(CoinLayoutTest, AHolePositionOnAHillLaysNothingButStillCountsForTheRuns) {
  // The surface covers only the first half of the part.
  TrackCoinGeneratorController& generator = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 10);
  SceneObject* surface = GetScene().CreateObject("surface", &generator.Owner());
  // Half the box's height and half its length put its top at y = 0 and its extent along z from 0
  // to 5. The positions at 6.5, 7.5 and 8.5 therefore have nothing below them.
  surface->SetLocalPosition(Vec3{0.0f, -0.25f, 2.5f});
  auto* box = surface->AddComponent<BoxCollider>();
  box->SetSize(Vec3{5.0f, 0.5f, 5.0f});
  generator.trackPartType = TrackPartType::Hill;
  generator.hillCollider = box;
  generator.generationPattern = GenerationPattern::ZigZag;
  generator.enableIntermittent = true;
  generator.intOnCount = 3;
  generator.intOffCount = 3;
  generator.Init();
  // Positions 0-2 on, 3-5 off, 6-8 on but over the hole: only the first three carry coins, and
  // the zig-zag advanced for those alone.
  const std::vector<SceneObject*> coins = Coins(generator.Owner());
  ASSERT_EQ(coins.size(), 3u);
  for (size_t i = 0; i < coins.size(); ++i) {
    ExpectVecNear(coins[i]->Position(), Vec3{-1.0f + 0.4f * static_cast<float>(i), 0.5f, 0.5f + static_cast<float>(i)});
  }
}

TEST_F(CoinLayoutTest, MissingLevelDataIsReportedWithThePartAndFieldAndLaysNothing) {
  TrackCoinGeneratorController& hill = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 4);
  hill.trackPartType = TrackPartType::Hill;
  std::string error;
  EXPECT_FALSE(hill.CheckConfiguration(error));
  // The message must name the part's path as well as the component's field, so that the faulty
  // part can be found in a level.
  EXPECT_NE(error.find("/part: TrackCoinGeneratorController.hillCollider"), std::string::npos) << error;
  // Init is called in spite of the failed check and must lay nothing rather than work without the
  // collider.
  hill.Init();
  EXPECT_TRUE(Coins(hill.Owner()).empty());

  TrackCoinGeneratorController& curve = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 4);
  curve.trackPartType = TrackPartType::Curve;
  EXPECT_FALSE(curve.CheckConfiguration(error));
  EXPECT_NE(error.find("archCenterPoint"), std::string::npos) << error;

  TrackCoinGeneratorController& bare = MakePart(Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}, 4);
  // Clears the template that the part otherwise has, so that this field is the one reported.
  bare.coinTemplate.value = nullptr;
  EXPECT_FALSE(bare.CheckConfiguration(error));
  EXPECT_NE(error.find("coinTemplate"), std::string::npos) << error;
}

}  // namespace
}  // namespace rs::test
