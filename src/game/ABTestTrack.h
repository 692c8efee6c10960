#pragma once
#include "platform/scene/Reflection.h"

#include <vector>

namespace rs {

/// An alternative level list, carried as scene data; the level order is always the main list.
struct ABTestTrack {
  static constexpr const char* kRecordName = "ABTestTrack";
  /// Level templates (each root carries a LevelController).
  std::vector<TemplateRef> levels;

  static void Describe(Fields<ABTestTrack>& f);
};

}  // namespace rs
