// The "widgets" demo: the gift chest filling up, the skins grid, the settings toggles and the
// loading spinner, each as the game's panels use them.

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoArt.h"
#include "platform/shell/DemoFillCycle.h"
#include "platform/shell/DemoLayout.h"
#include "platform/shell/DemoSpin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFactory.h"

namespace rs {

namespace {

using L = DemoLayout;
constexpr ColorRGBA kNavy = L::kNavy;
// The track colour is the toggle's only record of its state: the click handler in BuildToggle
// compares it with this constant, so kOn and kOff have to stay different colours.
constexpr ColorRGBA kOn = L::kGreen;
constexpr ColorRGBA kOff = L::kOff;

constexpr ColorRGBA kSelected{0.227451f, 0.6980392f, 0.9058824f, 1.0f};
// Serves twice in the skins grid: as the thin border of owned cells that are not picked, and as
// the colour of the question mark in cells that are not owned.
constexpr ColorRGBA kUnselected{0.7490196f, 0.7490196f, 0.7490196f, 1.0f};
constexpr ColorRGBA kUnacquired{0.9058824f, 0.9058824f, 0.9058824f, 1.0f};

// Lays a grey chest and a coloured one over the same spot and lets DemoFillCycle drive the
// coloured one, so the gift appears to fill with colour while the percentage counts along.
void BuildGift(Scene& scene, SceneObject& canvas) {
  SceneObject* panel = UiFactory::CreateElement(scene, canvas, L::Centered("GiftPanel", {0.5f, 1.0f}, {0, -560}, {1100, 840}));
  UiFactory::AddImage(*panel, ColorRGBA{0.10f, 0.12f, 0.30f, 0.85f}, 70);
  UiFactory::CreateLabel(scene, *panel, L::Centered("Title", {0.5f, 1.0f}, {0, -90}, {1000, 110}),
                         {"YOUR GIFT", 96, ColorRGBA{1.0f, 0.82f, 0.12f, 1}});
  SceneObject* rays = UiFactory::CreateElement(scene, *panel, L::Centered("Sunburst", {0.5f, 0.5f}, {0, -10}, {760, 760}));
  Image* raysImage = UiFactory::AddImage(*rays, ColorRGBA{1.0f, 0.9f, 0.5f, 0.6f}, 0);
  raysImage->SetSprite(DemoArt::Sunburst());
  raysImage->raycastTarget = false;
  rays->AddComponent<DemoSpin>()->degreesPerSecond = -25.0f;

  // One size for both chests, which also share anchor and offset. If either differed, the partly
  // filled colour image would no longer line up with the grey one.
  const Vec2 chestSize{480, 420};
  SceneObject* grey = UiFactory::CreateElement(scene, *panel, L::Centered("ChestBlackWhite", {0.5f, 0.5f}, {0, -10}, chestSize));
  UiFactory::AddImage(*grey, ColorRGBA::White(), 0)->SetSprite(DemoArt::Chest(false));
  SceneObject* colour = UiFactory::CreateElement(scene, *panel, L::Centered("ChestColorFill", {0.5f, 0.5f}, {0, -10}, chestSize));
  Image* fill = UiFactory::AddImage(*colour, ColorRGBA::White(), 0);
  fill->SetSprite(DemoArt::Chest(true));
  fill->fillMethod = FillMethod::Radial360;
  fill->fillOrigin = 2;
  TextLabel* percent = UiFactory::CreateLabel(scene, *panel, L::Centered("Percent", {0.5f, 0.0f}, {0, 90}, {600, 120}),
                                              {"0%", 100, ColorRGBA::White()});
  // CreateLabel returns the text component, not its object, so the outline is attached through
  // Owner().
  L::AddOutline(percent->Owner(), kNavy, 5);
  // The cycle sits on the object that carries the radially filled image and is handed the label to
  // update, so both have to exist before this point.
  auto* cycle = colour->AddComponent<DemoFillCycle>();
  cycle->percentText = percent;
}

// Builds eight cells in two rows of four. The first five are owned and show a coloured disc, the
// last three show a question mark, and the cell at index 1 is drawn as the selected one.
void BuildSkins(Scene& scene, SceneObject& canvas) {
  SceneObject* grid = UiFactory::CreateElement(scene, canvas, L::Centered("SkinsGrid", {0.5f, 0.5f}, {0, -240}, {1000, 640}));
  const ColorRGBA skinColours[] = {{0.95f, 0.30f, 0.45f, 1}, {0.25f, 0.60f, 0.95f, 1}, {0.98f, 0.75f, 0.15f, 1},
                                   {0.35f, 0.80f, 0.45f, 1}, {0.60f, 0.40f, 0.90f, 1}};
  for (int i = 0; i < 8; ++i) {
    const int column = i % 4;
    const int row = i / 4;
    // Columns are 250 apart and rows 320 apart, both centred on the grid. Index 6 is column 2, row
    // 1, which gives x = -375 + 500 = 125 and y = 160 - 320 = -160. With cells of 220 by 280 this
    // leaves gaps of 30 and 40.
    const Vec2 position{-375.0f + column * 250.0f, 160.0f - row * 320.0f};
    // The limit equals the number of entries in skinColours. Raising it without adding a colour
    // would make the icon branch below read past the end of the array.
    const bool owned = i < 5;
    Button* cell = UiFactory::CreateButton(scene, *grid, L::Centered("SkinButton", {0.5f, 0.5f}, position, {220, 280}),
                                           owned ? ColorRGBA::White() : kUnacquired, {});
    auto* border = cell->Owner().AddComponent<Outline>();
    border->effectColor = i == 1 ? kSelected : kUnselected;
    border->effectDistance = i == 1 ? Vec2{10, 10} : Vec2{4, 4};
    // Each cell gets an Outline with its colour and distance set, but on cells that are not owned
    // it stays disabled, so enabling it is enough to show the border.
    border->SetEnabled(owned);
    if (owned) {
      SceneObject* icon = UiFactory::CreateElement(scene, cell->Owner(), L::Centered("SkinIcon", {0.5f, 0.5f}, {0, 0}, {150, 150}));
      UiFactory::AddImage(*icon, skinColours[i], 0)->SetSprite(DemoArt::Disc());
    } else {
      UiFactory::CreateLabel(scene, cell->Owner(), L::Centered("QuestionMark", {0.5f, 0.5f}, {0, 0}, {200, 200}),
                             {"?", 130, kUnselected});
    }
  }
}

// Adds one caption and switch row to `parent`; `y` is measured from the parent's vertical middle.
// The settings panel uses 70 and -70, so its two rows of height 110 have 30 units between them.
void BuildToggle(Scene& scene, SceneObject& parent, const char* caption, float y) {
  UiFactory::CreateLabel(scene, parent, L::Place("Caption", {0, 0.5f}, {60, y}, {560, 110}),
                         {caption, 72, kNavy, TextAlign::MiddleLeft});
  // The switch starts on: the track has the kOn colour and the knob is anchored to the right edge,
  // the same pairing the click handler produces.
  Button* toggle = UiFactory::CreateButton(scene, parent, L::Place("Toggle", {1, 0.5f}, {-60, y}, {230, 110}), kOn, {});
  SceneObject* knob = UiFactory::CreateElement(scene, toggle->Owner(), L::Centered("Knob", {1, 0.5f}, {-55, 0}, {90, 90}));
  // The knob covers part of the button, so it is taken out of hit testing and a click on it can
  // reach the toggle beneath.
  UiFactory::AddImage(*knob, ColorRGBA::White(), 45)->raycastTarget = false;
  Ref<Image> track = toggle->GetComponent<Image>();
  Ref<SceneObject> knobRef = knob;
  toggle->onClick = [track, knobRef] {
    // The handler outlives this function and holds only references to the two parts, so it checks
    // both and does nothing if either is empty.
    if (!track || !knobRef) return;
    // A track of some third colour would count as off, and the next click would turn it on.
    const bool on = track->color == kOn;
    track->SetColor(on ? kOff : kOn);
    auto* rect = knobRef->GetComponent<RectTransform>();
    // Both anchors move together so the knob keeps its size instead of stretching. Going from on
    // to off changes anchor 1 with offset -55 into anchor 0 with offset 55, the mirrored place at
    // the left end.
    rect->anchorMin = rect->anchorMax = Vec2{on ? 0.0f : 1.0f, 0.5f};
    rect->anchoredPosition = Vec2{on ? 55.0f : -55.0f, 0.0f};
  };
}

void BuildSettingsAndSpinner(Scene& scene, SceneObject& canvas) {
  SceneObject* settings = UiFactory::CreateElement(scene, canvas, L::Centered("SettingsPanel", {0.5f, 0.0f}, {0, 520}, {1000, 330}));
  UiFactory::AddImage(*settings, ColorRGBA::White(), 50);
  BuildToggle(scene, *settings, "SOUND", 70);
  BuildToggle(scene, *settings, "VIBRATION", -70);

  SceneObject* spinnerPanel = UiFactory::CreateElement(scene, canvas, L::Centered("SpinnerPanel", {0.5f, 0.0f}, {0, 200}, {520, 170}));
  UiFactory::AddImage(*spinnerPanel, ColorRGBA{0, 0, 0, 0.55f}, 85);
  SceneObject* spinner = UiFactory::CreateElement(scene, *spinnerPanel, L::Centered("Spinner", {0, 0.5f}, {95, 0}, {120, 120}));
  UiFactory::AddImage(*spinner, ColorRGBA::White(), 0)->SetSprite(DemoArt::SpinnerRing());
  // Keeps the component's default speed, unlike the sunburst, which sets its own.
  spinner->AddComponent<DemoSpin>();
  UiFactory::CreateLabel(scene, *spinnerPanel, L::Place("Caption", {1, 0.5f}, {-50, 0}, {320, 100}),
                         {"LOADING", 60, ColorRGBA::White(), TextAlign::MiddleRight});
}

}  // namespace

// Puts the background and then the three groups of widgets under one canvas. No step here reports
// a failure, so the result is true and `error` is left as it was.
bool BuildWidgetsDemo(Scene& scene, std::string& error) {
  (void)error;
  SceneObject* canvas = UiFactory::CreateCanvas(scene, "Canvas");
  SceneObject* back = UiFactory::CreateStretched(scene, *canvas, "Background");
  Image* backImage = UiFactory::AddImage(*back, ColorRGBA::White(), 0);
  backImage->SetSprite(DemoArt::Gradient("demo/dusk", ColorRGBA{0.38f, 0.28f, 0.78f, 1}, ColorRGBA{0.95f, 0.55f, 0.65f, 1}));
  // The background stretches over the canvas and is decoration only, so it is kept out of hit
  // testing.
  backImage->raycastTarget = false;
  BuildGift(scene, *canvas);
  BuildSkins(scene, *canvas);
  BuildSettingsAndSpinner(scene, *canvas);
  return true;
}

}  // namespace rs
