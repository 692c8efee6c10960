#pragma once
// The standard Penner easing curves, by name. Designers pick them in scene data ("ease": "OutBack").

#include "platform/core/Math.h"
#include "platform/scene/Reflection.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

namespace rs {

/// An easing curve: maps the normalised time of a tween (0 at its start, 1 at its end) to the
/// normalised progress of its value. Back and Elastic overshoot below 0 or above 1 on the way.
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// The name the game's data uses for an easing curve field.
using EaseCurve = Ease;

/// The ease every tween starts with unless it sets its own.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curves, inline: every tween evaluates one each frame.
namespace ease_curves {

inline constexpr float kHalfPi = math::kPi * 0.5f;
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;
inline constexpr float kElasticPeriod = 2.0f * math::kPi / 3.0f;
inline constexpr float kElasticInOutPeriod = 2.0f * math::kPi / 4.5f;

inline float Pow(float x, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

inline float InPow(float t, int n) { return Pow(t, n); }
inline float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
inline float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

inline float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

inline float InOutExpo(float t) {
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
}

inline float InOutCirc(float t) {
  const float u = 2.0f * t;
  const float v = -2.0f * t + 2.0f;
  return t < 0.5f ? (1.0f - std::sqrt(1.0f - u * u)) * 0.5f : (std::sqrt(1.0f - v * v) + 1.0f) * 0.5f;
}

inline float InOutBack(float t) {
  const float u = 2.0f * t;
  const float v = 2.0f * t - 2.0f;
  return t < 0.5f ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f
                  : (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) * 0.5f;
}

inline float InElastic(float t) {
  return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
}

inline float OutElastic(float t) {
  return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticPeriod) + 1.0f;
}

inline float InOutElastic(float t) {
  const float s = std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
  return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                  : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
}

inline float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(math::kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1.0f + (kBack + 1.0f) * Pow(t - 1.0f, 3) + kBack * Pow(t - 1.0f, 2);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

}  // namespace ease_curves

/// Progress of `ease` at normalised time `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1.
inline float EvaluateEase(Ease ease, float t) {
  // Pinning the ends keeps every curve exact where a tween starts and stops, whatever rounding the
  // formula has there (Expo and Back are a hair off 0 and 1).
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return ease_curves::Curve(ease, t);
}

/// The curve's name as scene data writes it ("InOutQuad").
std::string_view EaseName(Ease ease);

/// Looks a curve up by its exact name; false (and `out` untouched) for an unknown name.
bool ParseEase(std::string_view name, Ease& out);

/// Lets an `Ease` field of a component read from JSON by name; an unknown name is a load error
/// that names it.
template <>
struct EnumNames<Ease> {
  static constexpr const char* kName = "ease curve";
  static constexpr std::array<std::pair<const char*, Ease>, 31> values{{
      {"Linear", Ease::Linear},
      {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
      {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
      {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
      {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
      {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
      {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
      {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
      {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
  }};
};

}  // namespace rs
