/*
 * Registers the label's fields and turns its alignment into signed factors.
 */
#include "platform/ui/TextLabel.h"

namespace rs {

void TextLabel::Describe(Fields<TextLabel>& f) {
  f.Add("text", &TextLabel::text)
      .Add("fontSize", &TextLabel::fontSize)
      .Add("minFontSize", &TextLabel::minFontSize)
      .Add("color", &TextLabel::color)
      .Add("alignment", &TextLabel::alignment)
      .Add("raycastTarget", &TextLabel::raycastTarget);
}

// Relies on the enum listing three columns per row, top row first: LowerLeft is 6, so column 0
// gives -1 and row 2 gives -1.
Vec2 TextLabel::AlignmentFactors(TextAlign align) {
  const int index = static_cast<int>(align);
  const float column = static_cast<float>(index % 3) - 1.0f;
  const float row = 1.0f - static_cast<float>(index / 3);
  return Vec2{column, row};
}

}  // namespace rs
