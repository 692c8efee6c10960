#include "track/PropPositionController.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace rs {

void PropPosition::Describe(Fields<PropPosition>& f) {
  f.Add("position", &PropPosition::position).Add("rotation", &PropPosition::rotation);
}

void PropPositionController::Describe(Fields<PropPositionController>& f) {
  f.Add("prop", &PropPositionController::prop)
      .Add("selectRandom", &PropPositionController::selectRandom)
      .Add("selectedIndex", &PropPositionController::selectedIndex)
      .Range(0)
      .Add("propPositions", &PropPositionController::propPositions);
}

void PropPositionController::OnBeforeFirstFrame() {
  SceneObject* placed = prop.Get();
  if (placed == nullptr) return;
  const int count = static_cast<int>(propPositions.size());
  const int index = selectRandom ? Random::Range(0, count) : selectedIndex;
  // An empty list or an index past its end is a fault of the template: the prop stays where the
  // template put it rather than reading past the list.
  if (index < 0 || index >= count) {
    log::warn("PropPositionController on {}: no prop position {} among {}", Owner().Name(), index, count);
    return;
  }
  placed->SetLocalPosition(propPositions[static_cast<size_t>(index)].position);
  placed->SetLocalEulerAngles(propPositions[static_cast<size_t>(index)].rotation);
}

}  // namespace rs
