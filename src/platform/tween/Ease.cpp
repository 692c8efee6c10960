/*
 * Converts between easing curves and their names by scanning the EnumNames<Ease> table from the
 * front; a value it lacks reads as Linear.
 */
#include "platform/tween/Ease.h"

namespace rs {

std::string_view EaseName(Ease ease) {
  for (const auto& [name, value] : EnumNames<Ease>::values) {
    if (value == ease) return name;
  }
  return "Linear";
}

bool ParseEase(std::string_view name, Ease& out) {
  for (const auto& [candidate, value] : EnumNames<Ease>::values) {
    if (name == candidate) {
      out = value;
      return true;
    }
  }
  return false;
}

}  // namespace rs
