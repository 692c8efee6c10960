#pragma once
#include "platform/scene/Reflection.h"

namespace rs {

/// The geometry a coin generator lays its coins along.
enum class TrackPartType : int { Straight = 0, Hill = 1, Curve = 2 };

template <>
struct EnumNames<TrackPartType> {
  static constexpr const char* kName = "TrackPartType";
  static constexpr std::pair<const char*, TrackPartType> values[] = {
      {"Straight", TrackPartType::Straight}, {"Hill", TrackPartType::Hill}, {"Curve", TrackPartType::Curve}};
};

}  // namespace rs
