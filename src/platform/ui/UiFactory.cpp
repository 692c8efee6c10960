/*
 * Assembles interface objects from components: an object is created in the scene, given a
 * RectTransform, then given its graphics. The larger helpers are built from the smaller ones, so a
 * button is an element with an image and a Button, plus a stretched child for its caption. The
 * returned pointers refer to things the scene owns.
 */
#include "platform/ui/UiFactory.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rs {

SceneObject* UiFactory::CreateCanvas(Scene& scene, const std::string& name, int sortOrder) {
  SceneObject* object = scene.CreateObject(name);
  auto* rect = object->AddComponent<RectTransform>();
  rect->Stretch();
  auto* canvas = object->AddComponent<Canvas>();
  // A canvas already at the wanted order needs no second enabling.
  if (canvas->sortOrder != sortOrder) {
    // The drawing order is fixed when a canvas is enabled: re-enable it under its new order.
    canvas->SetEnabled(false);
    canvas->sortOrder = sortOrder;
    canvas->SetEnabled(true);
  }
  return object;
}

SceneObject* UiFactory::CreateElement(Scene& scene, SceneObject& parent, const UiElementDef& def) {
  SceneObject* object = scene.CreateObject(def.name, &parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = def.anchorMin;
  rect->anchorMax = def.anchorMax;
  rect->pivot = def.pivot;
  rect->anchoredPosition = def.anchoredPosition;
  rect->sizeDelta = def.size;
  return object;
}

SceneObject* UiFactory::CreateStretched(Scene& scene, SceneObject& parent, const std::string& name) {
  UiElementDef def;
  def.name = name;
  // These replace the defaults of a 100 by 100 box at the centre: anchors on opposite corners with
  // no added size span the whole parent.
  def.anchorMin = Vec2{0.0f};
  def.anchorMax = Vec2{1.0f};
  def.size = Vec2{0.0f};
  return CreateElement(scene, parent, def);
}

Image* UiFactory::AddImage(SceneObject& object, const ColorRGBA& color, float cornerRadius) {
  auto* image = object.AddComponent<Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  return image;
}

TextLabel* UiFactory::AddLabel(SceneObject& object, const UiLabelDef& def) {
  auto* label = object.AddComponent<TextLabel>();
  label->text = def.text;
  label->fontSize = def.fontSize;
  label->color = def.color;
  label->alignment = def.alignment;
  return label;
}

TextLabel* UiFactory::CreateLabel(Scene& scene, SceneObject& parent, const UiElementDef& def,
                                  const UiLabelDef& label) {
  return AddLabel(*CreateElement(scene, parent, def), label);
}

Button* UiFactory::CreateButton(Scene& scene, SceneObject& parent, const UiElementDef& def,
                                const ColorRGBA& color, const UiLabelDef& caption,
                                std::function<void()> onClick) {
  SceneObject* object = CreateElement(scene, parent, def);
  // UiDrawList finds a button through the graphic that was hit, so a button with no graphic on it
  // or below it would get no presses.
  AddImage(*object, color);
  auto* button = object->AddComponent<Button>();
  button->onClick = std::move(onClick);
  // The caption sits on a child object, so it is visited after the image and draws over it; a
  // press on it still climbs to this button.
  if (!caption.text.empty()) AddLabel(*CreateStretched(scene, *object, "Text"), caption);
  return button;
}

}  // namespace rs
