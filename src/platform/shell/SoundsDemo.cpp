// The "sounds" demo: one button per sound of the game, to hear each clip.

#include "platform/audio/AudioSource.h"
#include "platform/audio/SfxSynth.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoArt.h"
#include "platform/shell/DemoLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

#include <iterator>

namespace rs {

namespace {

// One entry of the table: the text on the button, the sound it plays and its fill colour.
struct SoundButton {
  const char* caption;
  SfxKind kind;
  ColorRGBA color;
};

// The order here is the order on screen, left to right and then down, two to a row.
constexpr SoundButton kButtons[] = {
    {"COIN", SfxKind::CoinHit, {0.98f, 0.75f, 0.15f, 1}},       {"PICK UP", SfxKind::StackItemPickedUp, {0.35f, 0.80f, 0.45f, 1}},
    {"JUMP", SfxKind::Jump, {0.25f, 0.60f, 0.95f, 1}},          {"WALL", SfxKind::WallHit, {0.55f, 0.45f, 0.40f, 1}},
    {"CHEST", SfxKind::ChestHit, {0.78f, 0.42f, 0.16f, 1}},     {"END", SfxKind::EndHit, {0.95f, 0.30f, 0.45f, 1}},
    {"GLASS 1", SfxKind::GlassBreak1, {0.55f, 0.85f, 0.95f, 1}}, {"GLASS 2", SfxKind::GlassBreak2, {0.55f, 0.85f, 0.95f, 1}},
    {"GLASS 3", SfxKind::GlassBreak3, {0.55f, 0.85f, 0.95f, 1}}, {"LOST", SfxKind::PlayerLost, {0.45f, 0.45f, 0.55f, 1}},
    {"BOOST", SfxKind::SpeedBoost, {0.60f, 0.40f, 0.90f, 1}},   {"LAVA", SfxKind::LavaHit, {0.95f, 0.40f, 0.10f, 1}},
};

}  // namespace

// Returns false at the first clip that has no source; the canvas and the buttons made until then
// stay in the scene.
bool BuildSoundsDemo(Scene& scene, std::string& error) {
  SceneObject* canvas = UiFactory::CreateCanvas(scene, "Canvas");
  SceneObject* back = UiFactory::CreateStretched(scene, *canvas, "Background");
  Image* backImage = UiFactory::AddImage(*back, ColorRGBA::White(), 0);
  backImage->SetSprite(DemoArt::Gradient("demo/night", ColorRGBA{0.08f, 0.10f, 0.25f, 1}, ColorRGBA{0.20f, 0.25f, 0.50f, 1}));
  backImage->raycastTarget = false;
  UiFactory::CreateLabel(scene, *canvas, DemoLayout::Centered("Title", {0.5f, 1.0f}, {0, -220}, {1100, 150}),
                         {"SOUNDS", 130, ColorRGBA::White()});

  for (size_t i = 0; i < std::size(kButtons); ++i) {
    std::string fileName = SfxSynth::FileName(kButtons[i].kind);
    AudioSource* source = DemoLayout::MakeSource(scene, fileName, error);
    if (source == nullptr) return false;
    Ref<AudioSource> sound = source;
    // Even entries go left, odd ones right, and i / 2 is the row: entry 0 sits at (-270, 700),
    // entry 11 at (270, -700). A pitch of 280 leaves 60 units between buttons 220 high, so a
    // seventh row would land at -980.
    const Vec2 position{i % 2 == 0 ? -270.0f : 270.0f, 700.0f - static_cast<float>(i / 2) * 280.0f};
    Button* button = UiFactory::CreateButton(scene, *canvas, DemoLayout::Centered("SoundButton", {0.5f, 0.5f}, position, {500, 220}),
                                             kButtons[i].color, {kButtons[i].caption, 80, ColorRGBA::White()}, [sound] {
                                               // The callback outlives this function, so it holds a
                                               // Ref and tests it before playing.
                                               if (sound) sound->PlayOneShot(sound->Clip());
                                             });
    // The general click sound would play over the clip the button is there to demonstrate.
    button->clickSound = false;
    // The outline goes on the button's first child, so this relies on CreateButton making one.
    DemoLayout::AddOutline(*button->Owner().Child(0), ColorRGBA{0, 0, 0, 0.35f}, 4);
  }
  return true;
}

}  // namespace rs
