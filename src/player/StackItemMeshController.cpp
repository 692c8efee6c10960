/*
 * Registers the item fields by name and finds the name of an item kind by walking the enum's own
 * name table; a value with no entry there gives "?".
 */
#include "player/StackItemMeshController.h"

namespace rs {

void StackItemMeshController::Describe(Fields<StackItemMeshController>& f) {
  f.Add("Type", &StackItemMeshController::Type)
      .Add("DestructMaterial", &StackItemMeshController::DestructMaterial)
      .Add("instantiated", &StackItemMeshController::instantiated)
      .Add("pointValue", &StackItemMeshController::pointValue).Range(0);
}

const char* StackItemMeshTypeName(StackItemMeshType type) {
  for (const auto& [name, value] : EnumNames<StackItemMeshType>::values) {
    if (value == type) return name;
  }
  return "?";
}

}  // namespace rs
