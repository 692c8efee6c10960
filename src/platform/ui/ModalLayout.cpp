/*
 * Fills in element definitions for common placements and builds the backdrop that keeps presses on
 * a modal screen.
 */
#include "platform/ui/ModalLayout.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace rs {

UiElementDef ModalLayout::Pinned(const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  UiElementDef def;
  def.name = name;
  def.anchorMin = anchor;
  def.anchorMax = anchor;
  def.pivot = anchor;
  def.anchoredPosition = position;
  def.size = size;
  return def;
}

// Only the pivot differs from Pinned: at anchor {0.5, 1} and position {0, -110}, the element's
// centre, not its top edge, lies 110 below the parent's top.
UiElementDef ModalLayout::Centered(const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  UiElementDef def = Pinned(name, anchor, position, size);
  def.pivot = Vec2{0.5f};
  return def;
}

// The zero size adds nothing to the anchors' span, so 0.8 to 1 covers the top fifth.
UiElementDef ModalLayout::Band(const char* name, float bottom, float top) {
  UiElementDef def;
  def.name = name;
  def.anchorMin = Vec2{0.0f, bottom};
  def.anchorMax = Vec2{1.0f, top};
  def.size = Vec2{0.0f};
  return def;
}

SceneObject* ModalLayout::AddBlockingBackdrop(Scene& scene, SceneObject& canvas, const ColorRGBA& color) {
  SceneObject* backdrop = UiFactory::CreateStretched(scene, canvas, "Backdrop");
  UiFactory::AddImage(*backdrop, color, 0);
  // Not interactable: it never clicks or tints, but a press on it is still the interface's.
  auto* blocker = backdrop->AddComponent<Button>();
  blocker->interactable = false;
  blocker->clickSound = false;
  return backdrop;
}

}  // namespace rs
