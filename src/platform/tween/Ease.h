#pragma once
// The standard Penner easing curves, by name. Designers pick them in scene data ("ease": "OutBack").

#include "platform/scene/Reflection.h"

#include <array>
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

/// Progress of `ease` at normalised time `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1.
float EvaluateEase(Ease ease, float t);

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
