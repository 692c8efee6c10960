/*
 * Compares the easing curves with a table of known values, then checks their names in both
 * directions and the codec that reads a curve from JSON. The table and EnumNames<Ease>::values
 * must have the same length, so a newly named curve needs a row here. Failed parses and reads are
 * also checked for leaving the caller's value as it was.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace rs {
namespace {

struct EaseCase {
  Ease ease;
  // Output of the curve at the start, a quarter, half and the end of its time. OutQuad at a
  // quarter gives 1 - 0.75 * 0.75 = 0.4375. Outputs may leave the range 0 to 1: OutBack stands at
  // 1.087697 halfway.
  float at0;
  float at25;
  float at50;
  float at100;
};

// Values of the published Penner formulas (easings.net), worked out independently of the code.
const EaseCase kCases[] = {
    {Ease::Linear, 0.0f, 0.25f, 0.5f, 1.0f},
    {Ease::InSine, 0.0f, 0.07612047f, 0.2928932f, 1.0f},
    {Ease::OutSine, 0.0f, 0.3826834f, 0.7071068f, 1.0f},
    {Ease::InOutSine, 0.0f, 0.1464466f, 0.5f, 1.0f},
    {Ease::InQuad, 0.0f, 0.0625f, 0.25f, 1.0f},
    {Ease::OutQuad, 0.0f, 0.4375f, 0.75f, 1.0f},
    {Ease::InOutQuad, 0.0f, 0.125f, 0.5f, 1.0f},
    {Ease::InCubic, 0.0f, 0.015625f, 0.125f, 1.0f},
    {Ease::OutCubic, 0.0f, 0.578125f, 0.875f, 1.0f},
    {Ease::InOutCubic, 0.0f, 0.0625f, 0.5f, 1.0f},
    {Ease::InQuart, 0.0f, 0.00390625f, 0.0625f, 1.0f},
    {Ease::OutQuart, 0.0f, 0.6835938f, 0.9375f, 1.0f},
    {Ease::InOutQuart, 0.0f, 0.03125f, 0.5f, 1.0f},
    {Ease::InQuint, 0.0f, 0.0009765625f, 0.03125f, 1.0f},
    {Ease::OutQuint, 0.0f, 0.7626953f, 0.96875f, 1.0f},
    {Ease::InOutQuint, 0.0f, 0.015625f, 0.5f, 1.0f},
    {Ease::InExpo, 0.0f, 0.005524272f, 0.03125f, 1.0f},
    {Ease::OutExpo, 0.0f, 0.8232233f, 0.96875f, 1.0f},
    {Ease::InOutExpo, 0.0f, 0.015625f, 0.5f, 1.0f},
    {Ease::InCirc, 0.0f, 0.03175416f, 0.1339746f, 1.0f},
    {Ease::OutCirc, 0.0f, 0.6614378f, 0.8660254f, 1.0f},
    {Ease::InOutCirc, 0.0f, 0.0669873f, 0.5f, 1.0f},
    {Ease::InBack, 0.0f, -0.06413656f, -0.0876975f, 1.0f},
    {Ease::OutBack, 0.0f, 0.8174097f, 1.087697f, 1.0f},
    {Ease::InOutBack, 0.0f, -0.09968184f, 0.5f, 1.0f},
    {Ease::InElastic, 0.0f, -0.005524272f, -0.015625f, 1.0f},
    {Ease::OutElastic, 0.0f, 0.9116117f, 1.015625f, 1.0f},
    {Ease::InOutElastic, 0.0f, 0.01196944f, 0.5f, 1.0f},
    {Ease::InBounce, 0.0f, 0.02734375f, 0.234375f, 1.0f},
    {Ease::OutBounce, 0.0f, 0.4726562f, 0.765625f, 1.0f},
    {Ease::InOutBounce, 0.0f, 0.1171875f, 0.5f, 1.0f},
};

TEST(EaseTest, EveryCurveMatchesItsPublishedFormula) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    // The two ends are compared exactly, so a tween starts and lands on its precise values. The
    // points between allow for float rounding in sines and powers.
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), c.at0);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 1e-5f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 1e-5f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), c.at100);
  }
  EXPECT_EQ(std::size(kCases), EnumNames<Ease>::values.size()) << "a curve is missing from the table";
}

TEST(EaseTest, TimeOutsideTheTweenIsClamped) {
  // Both curves overshoot, so a missing clamp would show clearly: the OutBack formula continued to
  // -0.5 gives about -4.29 instead of 0.
  EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(EvaluateEase(Ease::InElastic, 1.5f), 1.0f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
  for (const auto& [name, value] : EnumNames<Ease>::values) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(name, parsed)) << name;
    EXPECT_EQ(parsed, value);
    EXPECT_EQ(EaseName(value), name);
  }
  // Starts from a curve that neither misspelt name is close to, so a parser that wrote a near
  // match or a default before refusing would be noticed.
  Ease untouched = Ease::InBounce;
  EXPECT_FALSE(ParseEase("outquad", untouched));  // names are exact, as designers see them
  EXPECT_FALSE(ParseEase("OutQuadd", untouched));
  EXPECT_EQ(untouched, Ease::InBounce);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// A context for the codec's signature that ignores what it is told and resolves no template. It
// suffices because reading an ease needs nothing but the JSON string.
class NoLoader : public LoadContext {
 public:
  void DeferRef(RefBase&, std::string, const TypeInfo*, const char*) override {}
  const Template* ResolveTemplate(const std::string&, std::string&) override { return nullptr; }
  void PushField(std::string_view) override {}
  void PopField() override {}
};

TEST(EaseTest, SceneDataReadsEasesByNameAndNamesAnUnknownOne) {
  NoLoader context;
  std::string error;
  EaseCurve ease = Ease::Linear;
  ASSERT_TRUE(FieldCodec<EaseCurve>::Read(nlohmann::json("InOutQuad"), ease, context, error)) << error;
  EXPECT_EQ(ease, Ease::InOutQuad);

  // Two letters are swapped. The read must fail, quote the bad word, say that an ease was
  // expected, and keep the InOutQuad of the read before.
  EXPECT_FALSE(FieldCodec<EaseCurve>::Read(nlohmann::json("InOutQaud"), ease, context, error));
  EXPECT_NE(error.find("InOutQaud"), std::string::npos) << error;
  EXPECT_NE(error.find("ease"), std::string::npos) << error;
  EXPECT_EQ(ease, Ease::InOutQuad);
}

}  // namespace
}  // namespace rs
