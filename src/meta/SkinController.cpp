/*
 * Binds the fields of a skin entry to the names scene data uses for them, with no behaviour of its
 * own. The strings repeat the member spelling, capitals included, and renaming one would leave
 * data stored under the old name unmatched.
 */
#include "meta/SkinController.h"

namespace rs {

void SkinController::Describe(Fields<SkinController>& f) {
  f.Add("name", &SkinController::name)
      .Add("skinImage", &SkinController::skinImage)
      .Add("progressImage", &SkinController::progressImage)
      .Add("animatorTemplate", &SkinController::animatorTemplate)
      .Add("ComingSoon", &SkinController::ComingSoon)
      .Add("availableForRandomSelection", &SkinController::availableForRandomSelection)
      .Add("availableAfterLevel", &SkinController::availableAfterLevel)
      .Add("availableAfterLevelRangeStart", &SkinController::availableAfterLevelRangeStart)
      .Add("availableAfterLevelRangeEnd", &SkinController::availableAfterLevelRangeEnd)
      .Add("autoEnableAfterLevel", &SkinController::autoEnableAfterLevel)
      .Add("isStickman", &SkinController::isStickman);
}

}  // namespace rs
