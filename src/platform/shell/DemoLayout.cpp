/*
 * Hands element placement to ModalLayout and bundles the repeated steps for outlines and sound
 * sources. MakeSource resolves its clip before creating the object, so a missing clip leaves the
 * scene as it was.
 */
#include "platform/shell/DemoLayout.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ModalLayout.h"
#include "platform/ui/Outline.h"

namespace rs {

UiElementDef DemoLayout::Place(const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  return ModalLayout::Pinned(name, anchor, position, size);
}

UiElementDef DemoLayout::Centered(const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  return ModalLayout::Centered(name, anchor, position, size);
}

void DemoLayout::AddOutline(SceneObject& object, const ColorRGBA& color, float distance) {
  auto* outline = object.AddComponent<Outline>();
  outline->effectColor = color;
  // One width serves both axes, with y negated.
  outline->effectDistance = Vec2{distance, -distance};
}

AudioSource* DemoLayout::MakeSource(Scene& scene, const std::string& clip, std::string& error) {
  const AudioClip* resolved = nullptr;
  if (!AudioClip::Resolve(clip, resolved, error)) {
    // Appended to the message from Resolve, so the caller sees the cause and the remedy together.
    error += " (rollstack-sfx makes the game's clips)";
    return nullptr;
  }
  SceneObject* object = scene.CreateObject("Audio " + clip);
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(resolved);
  return source;
}

}  // namespace rs
