/*
 * Registers the outline's colour and shift under their field names.
 */
#include "platform/ui/Outline.h"

namespace rs {

void Outline::Describe(Fields<Outline>& f) {
  f.Add("effectColor", &Outline::effectColor).Add("effectDistance", &Outline::effectDistance);
}

}  // namespace rs
