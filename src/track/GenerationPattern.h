#pragma once
#include "platform/scene/Reflection.h"

namespace rs {

/// The lateral layout of the coins at each position of a coin generator: single lines, zig-zags
/// with linear or eased steps, and filled rows of three or five.
enum class GenerationPattern : int {
  Default = 0,
  OffsetMinusOne = 1,
  OffsetPlusOne = 2,
  ZigZag = 3,
  Zig = 4,
  Zag = 5,
  Filled = 6,
  FilledDense = 7,
  ZigZagEased = 8,
  ZigEased = 9,
  ZagEased = 10,
};

template <>
struct EnumNames<GenerationPattern> {
  static constexpr const char* kName = "GenerationPattern";
  static constexpr std::pair<const char*, GenerationPattern> values[] = {
      {"Default", GenerationPattern::Default},
      {"OffsetMinusOne", GenerationPattern::OffsetMinusOne},
      {"OffsetPlusOne", GenerationPattern::OffsetPlusOne},
      {"ZigZag", GenerationPattern::ZigZag},
      {"Zig", GenerationPattern::Zig},
      {"Zag", GenerationPattern::Zag},
      {"Filled", GenerationPattern::Filled},
      {"FilledDense", GenerationPattern::FilledDense},
      {"ZigZagEased", GenerationPattern::ZigZagEased},
      {"ZigEased", GenerationPattern::ZigEased},
      {"ZagEased", GenerationPattern::ZagEased},
  };
};

}  // namespace rs
