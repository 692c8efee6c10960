/*
 * Defines the speed adjustment modes and the table that pairs each one with its name as text.
 */
#pragma once
#include "platform/scene/Reflection.h"

#include <utility>

namespace rs {

/// How a course corrector changes the ball's speed.
enum class SpeedAdjustMode : int { None = 0, ChangeSpeedByPercentage = 1, ChangeSpeedFixedAmount = 2 };

template <>
struct EnumNames<SpeedAdjustMode> {
  static constexpr const char* kName = "SpeedAdjustMode";
  // Written by hand: a new mode needs its own pair here to have a name.
  static constexpr std::pair<const char*, SpeedAdjustMode> values[] = {
      {"None", SpeedAdjustMode::None},
      {"ChangeSpeedByPercentage", SpeedAdjustMode::ChangeSpeedByPercentage},
      {"ChangeSpeedFixedAmount", SpeedAdjustMode::ChangeSpeedFixedAmount}};
};

}  // namespace rs
