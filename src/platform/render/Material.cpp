/*
 * Gives access to material values by property name, and lists the fields that can be filled from
 * data. The named getters, setters and HasProperty go through ColorSlot or FloatSlot, which return
 * a pointer to a member for a built-in name, to a stored entry for a name written before, or null.
 * Only the setters add entries, so reading an unknown name changes nothing.
 */
#include "platform/render/Material.h"

#include "platform/render/RenderAssets.h"

namespace rs {

void Material::Describe(Fields<Material>& f) {
  f.Add("shader", &Material::shader)
      .Add("blend", &Material::blend)
      .Add("color", &Material::color)
      .Add("emissionColor", &Material::emissionColor)
      .Add("shadeColor", &Material::shadeColor)
      .Add("texture", &Material::texture)
      .Add("textureScale", &Material::textureScale)
      .Add("smoothness", &Material::smoothness)
      .Add("metallic", &Material::metallic)
      .Add("rim", &Material::rim)
      .Add("doubleSided", &Material::doubleSided)
      .Add("waveScale", &Material::waveScale)
      .Add("waveSpeed", &Material::waveSpeed);
}

bool Material::Resolve(const std::string& name, const Material*& out, std::string& error) {
  out = RenderAssets::FindMaterial(name, error);
  return out != nullptr;
}

// "_Color" and "_BaseColor" share one member, so a write through either shows in both. A pointer
// to an extra entry holds only until the next one is appended, since the vector may move its
// storage; callers use it at once.
ColorRGBA* Material::ColorSlot(std::string_view property) {
  if (property == "_Color" || property == "_BaseColor") return &color;
  if (property == "_EmissionColor") return &emissionColor;
  if (property == "_ShadeColor") return &shadeColor;
  for (auto& [key, value] : extraColors_) {
    if (key == property) return &value;
  }
  return nullptr;
}

float* Material::FloatSlot(std::string_view property) {
  if (property == "_Smoothness" || property == "_Glossiness") return &smoothness;
  if (property == "_Metallic") return &metallic;
  if (property == "_Rim") return &rim;
  if (property == "_WaveScale") return &waveScale;
  if (property == "_WaveSpeed") return &waveSpeed;
  for (auto& [key, value] : extraFloats_) {
    if (key == property) return &value;
  }
  return nullptr;
}

ColorRGBA Material::GetColor(std::string_view property) const {
  const ColorRGBA* slot = const_cast<Material*>(this)->ColorSlot(property);
  return slot != nullptr ? *slot : ColorRGBA::Black();
}

void Material::SetColor(std::string_view property, const ColorRGBA& value) {
  if (ColorRGBA* slot = ColorSlot(property)) {
    *slot = value;
    return;
  }
  // Reached only when no slot exists, so a name has at most one entry: setting "_Tint" twice
  // appends once, then overwrites.
  extraColors_.emplace_back(std::string(property), value);
}

bool Material::HasProperty(std::string_view property) const {
  auto* self = const_cast<Material*>(this);
  // Colours and floats are kept apart, so a name written as a float counts here yet still reads
  // black through GetColor.
  return self->ColorSlot(property) != nullptr || self->FloatSlot(property) != nullptr;
}

float Material::GetFloat(std::string_view property) const {
  const float* slot = const_cast<Material*>(this)->FloatSlot(property);
  return slot != nullptr ? *slot : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
  if (float* slot = FloatSlot(property)) {
    *slot = value;
    return;
  }
  extraFloats_.emplace_back(std::string(property), value);
}

}  // namespace rs
