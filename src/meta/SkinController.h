#pragma once
// One entry of the skin catalogue: the character model that rides on the ball and how the skin is
// won. Its place in the GameManager's `skins` list is its identity everywhere (preference keys,
// the skins panel, the random purchase, the gift). Every field is designer data.

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace rs {

class SkinController : public Component {
  RS_COMPONENT(SkinController)

 public:
  static void Describe(Fields<SkinController>& f);

  /// Label of the skin, for designers.
  std::string name;
  /// Icon on the skin's button once it is owned.
  AssetRef<Sprite> skinImage;
  /// The gift chest while this skin is the gift being filled.
  AssetRef<Sprite> progressImage;
  /// The character model with its animator; a skin without one changes nothing when selected.
  TemplateRef animatorTemplate;
  /// Shown as coming soon; never owned.
  bool ComingSoon = false;
  /// Won only by the random purchase or the gift chest.
  bool availableForRandomSelection = false;
  /// Level from which a skin that is neither coming soon nor random is owned.
  int availableAfterLevel = 0;
  /// The two numbers on the locked button.
  int availableAfterLevelRangeStart = 0;
  int availableAfterLevelRangeEnd = 0;
  /// Kept with the entry for designers; the game does not read it.
  int autoEnableAfterLevel = 0;
  /// The model takes the next of the GameManager's stickman materials at each application.
  bool isStickman = false;
};

}  // namespace rs
