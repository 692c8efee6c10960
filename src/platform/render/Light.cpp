/*
 * Keeps the enabled lights in one list for the whole program, which Sun searches by object name.
 */
#include "platform/render/Light.h"

#include "platform/scene/SceneObject.h"

namespace rs {

namespace {
ActiveList<Light>& Lights() {
  static ActiveList<Light> list;
  return list;
}
}  // namespace

void Light::Describe(Fields<Light>& f) {
  f.Add("color", &Light::color)
      .Add("intensity", &Light::intensity)
      .Add("shadows", &Light::shadows)
      .Add("shadowStrength", &Light::shadowStrength);
}

Vec3 Light::Direction() const { return math::Normalize(Owner().Forward()); }

Light* Light::Sun() {
  Light* first = nullptr;
  for (Light* light : Lights().Items()) {
    if (light->Owner().Name() == "Sun") return light;
    // This is only the fallback; the loop goes on, since a later light may still sit on "Sun".
    if (first == nullptr) first = light;
  }
  return first;
}

void Light::OnEnable() { Lights().Add(this, slot_); }
void Light::OnDisable() { Lights().Remove(slot_); }
// Covers a light destroyed while still enabled, whose pointer would otherwise stay in the list.
Light::~Light() { Lights().Remove(slot_); }

}  // namespace rs
