// The "ui" demo: the level screen of the game as a player sees it between two levels.

#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoArt.h"
#include "platform/shell/DemoLayout.h"
#include "platform/shell/DemoRegistry.h"
#include "platform/shell/DemoStage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

namespace rs {

namespace {

using L = DemoLayout;
constexpr ColorRGBA kNavy = L::kNavy;
constexpr ColorRGBA kGold = L::kGold;
constexpr ColorRGBA kGreen = L::kGreen;

// A see-through dark blue behind the level bar, the wallet and the pause button, so that light
// text stays readable over the sky.
constexpr ColorRGBA kShade{0.05f, 0.10f, 0.25f, 0.45f};

// Positions are an anchor, as a fraction of the parent, plus an offset: (0.5, 1.0) with (0, -210)
// is the middle of the top edge, 210 units down. The numbers shown are fixed sample values, not
// read from a game state.
void BuildHud(Scene& scene, SceneObject& canvas) {
  // Level progress: a pill with the current and next level at its ends.
  SceneObject* bar = UiFactory::CreateElement(scene, canvas, L::Centered("LevelBar", {0.5f, 1.0f}, {0, -210}, {640, 56}));
  // A radius of 28 is half the bar's height of 56, which makes the ends round; the badges (65 of
  // 130) and the wallet (55 of 110) follow the same rule, so change size and radius together.
  UiFactory::AddImage(*bar, kShade, 28);
  SceneObject* fill = UiFactory::CreateStretched(scene, *bar, "Fill");
  Image* fillImage = UiFactory::AddImage(*fill, kGold, 28);
  fillImage->fillMethod = FillMethod::Horizontal;
  // The fill stretches over the whole bar and is cut at 62 percent, about 397 of its 640 units.
  fillImage->fillAmount = 0.62f;
  // Pass 0 makes the gold badge at the left end, pass 1 the white one at the right end.
  for (int i = 0; i < 2; ++i) {
    SceneObject* badge = UiFactory::CreateElement(
        scene, *bar, L::Centered(i == 0 ? "Current" : "Next", {i == 0 ? 0.0f : 1.0f, 0.5f}, {0, 0}, {130, 130}));
    UiFactory::AddImage(*badge, i == 0 ? kGold : ColorRGBA::White(), 65);
    L::AddOutline(*badge, kNavy, 6);
    UiFactory::AddLabel(*UiFactory::CreateStretched(scene, *badge, "Number"), {i == 0 ? "12" : "13", 62, kNavy});
  }

  SceneObject* wallet = UiFactory::CreateElement(scene, canvas, L::Place("Wallet", {1, 1}, {-40, -60}, {340, 110}));
  UiFactory::AddImage(*wallet, kShade, 55);
  SceneObject* coin = UiFactory::CreateElement(scene, *wallet, L::Centered("Coin", {0, 0.5f}, {50, 0}, {100, 100}));
  UiFactory::AddImage(*coin, ColorRGBA::White(), 0)->SetSprite(DemoArt::Coin());
  UiFactory::CreateLabel(scene, *wallet, L::Place("Count", {1, 0.5f}, {-30, 0}, {220, 100}),
                         {"1,250", 64, ColorRGBA::White(), TextAlign::MiddleRight});

  UiFactory::CreateButton(scene, canvas, L::Place("PauseButton", {0, 1}, {40, -60}, {120, 120}), kShade,
                          {"II", 60, ColorRGBA::White()});
}

// Both lines share one anchor at 80 percent of the height, so they move together. The subtitle's
// centre lies 170 lower: less half the title (115) and half the subtitle (45), that leaves a gap
// of 10.
void BuildTitle(Scene& scene, SceneObject& canvas) {
  SceneObject* title = UiFactory::CreateElement(scene, canvas, L::Centered("Title", {0.5f, 0.80f}, {0, 0}, {1150, 230}));
  UiFactory::AddLabel(*title, {"ROLLSTACK", 175, kGold});
  L::AddOutline(*title, kNavy, 9);
  SceneObject* sub = UiFactory::CreateElement(scene, canvas, L::Centered("Subtitle", {0.5f, 0.80f}, {0, -170}, {1100, 90}));
  UiFactory::AddLabel(*sub, {"STACK IT. ROLL IT. CRUSH IT.", 58, ColorRGBA::White()});
  L::AddOutline(*sub, kNavy, 4);
}

// The won-level card: stars, the coins earned, a big continue button and a quiet decline.
SceneObject* BuildResultCard(Scene& scene, SceneObject& canvas) {
  SceneObject* card = UiFactory::CreateElement(scene, canvas, L::Centered("ResultCard", {0.5f, 0.44f}, {0, 0}, {980, 1060}));
  // The shadow has the card's size but sits 22 units lower, so a strip of it shows under the face.
  // It is made before the face, which has to cover it.
  SceneObject* shadow = UiFactory::CreateElement(scene, *card, L::Centered("Shadow", {0.5f, 0.5f}, {0, -22}, {980, 1060}));
  UiFactory::AddImage(*shadow, ColorRGBA{0, 0, 0, 0.22f}, 70);
  SceneObject* face = UiFactory::CreateStretched(scene, *card, "Face");
  UiFactory::AddImage(*face, ColorRGBA::White(), 70);

  SceneObject* ribbon = UiFactory::CreateElement(scene, *card, L::Centered("Ribbon", {0.5f, 1.0f}, {0, -20}, {900, 170}));
  UiFactory::AddImage(*ribbon, kNavy, 85);
  UiFactory::AddLabel(*ribbon, {"LEVEL 12 COMPLETE!", 64, ColorRGBA::White()});

  // The three arrays are read with the same index; the middle star is larger and 40 units higher
  // than its neighbours.
  const float starX[] = {-250, 0, 250};
  const float starY[] = {-330, -290, -330};
  const float starSize[] = {210, 270, 210};
  for (int i = 0; i < 3; ++i) {
    SceneObject* star = UiFactory::CreateElement(
        scene, *card, L::Centered("Star", {0.5f, 1.0f}, {starX[i], starY[i]}, {starSize[i], starSize[i]}));
    UiFactory::AddImage(*star, kGold, 0)->SetSprite(DemoArt::Star());
    // The tilt runs 12, 0 and -12 degrees, so the outer stars mirror each other.
    star->SetLocalEulerAngles(Vec3{0, 0, (1 - i) * 12.0f});
  }

  SceneObject* reward = UiFactory::CreateElement(scene, *card, L::Centered("Reward", {0.5f, 0.5f}, {0, 0}, {520, 150}));
  UiFactory::AddImage(*reward, ColorRGBA{0.93f, 0.95f, 1.0f, 1}, 75);
  SceneObject* coin = UiFactory::CreateElement(scene, *reward, L::Centered("Coin", {0, 0.5f}, {85, 0}, {130, 130}));
  UiFactory::AddImage(*coin, ColorRGBA::White(), 0)->SetSprite(DemoArt::Coin());
  UiFactory::CreateLabel(scene, *reward, L::Place("Amount", {1, 0.5f}, {-60, 0}, {320, 130}),
                         {"+120", 96, kNavy, TextAlign::MiddleRight});

  // The button is a child of the card it hides, so its callback keeps a Ref to the card and tests
  // it when pressed.
  Ref<SceneObject> cardRef = card;
  Button* next = UiFactory::CreateButton(scene, *card, L::Centered("ContinueButton", {0.5f, 0.0f}, {0, 300}, {760, 210}),
                                         kGreen, {"CONTINUE", 100, ColorRGBA::White()},
                                         [cardRef] {
                                           // Hiding keeps the card and its contents alive, which
                                           // lets the footer's ball button show it again.
                                           if (cardRef) cardRef->SetActive(false);
                                         });
  // The first outline goes on the button's first child, the second, wider one on the button
  // itself.
  L::AddOutline(*next->Owner().Child(0), ColorRGBA{0.05f, 0.40f, 0.15f, 1}, 5);
  L::AddOutline(next->Owner(), ColorRGBA{0.10f, 0.50f, 0.20f, 1}, 8);
  UiFactory::CreateLabel(scene, *card, L::Centered("NoThanks", {0.5f, 0.0f}, {0, 110}, {600, 100}),
                         {"NO THANKS", 60, ColorRGBA{0.5f, 0.5f, 0.5f, 1}});
  return card;
}

// Takes the card because the ball button here opens and closes it, so the card has to be built
// first.
void BuildFooter(Scene& scene, SceneObject& canvas, Ref<SceneObject> card) {
  SceneObject* hint = UiFactory::CreateElement(scene, canvas, L::Centered("Hint", {0.5f, 0.0f}, {0, 330}, {1100, 100}));
  UiFactory::AddLabel(*hint, {"HOLD & DRAG TO STEER", 66, ColorRGBA::White()});
  L::AddOutline(*hint, kNavy, 4);

  Button* skins = UiFactory::CreateButton(scene, canvas, L::Place("SkinsButton", {0, 0}, {50, 60}, {190, 190}),
                                          ColorRGBA::White(), {}, [card] {
                                            // Reads the card's own flag at each press, so the
                                            // toggle stays right after CONTINUE has hidden the
                                            // card.
                                            if (card) card->SetActive(!card->ActiveSelf());
                                          });
  L::AddOutline(skins->Owner(), kNavy, 6);
  SceneObject* ball = UiFactory::CreateElement(scene, skins->Owner(), L::Centered("Ball", {0.5f, 0.5f}, {0, 0}, {120, 120}));
  UiFactory::AddImage(*ball, ColorRGBA{0.95f, 0.30f, 0.45f, 1}, 0)->SetSprite(DemoArt::Disc());
  // Anchored to the button's top right corner and pulled 15 units inward both ways, so the red dot
  // overlaps the edge.
  SceneObject* badge = UiFactory::CreateElement(scene, skins->Owner(), L::Centered("Alert", {1, 1}, {-15, -15}, {64, 64}));
  UiFactory::AddImage(*badge, ColorRGBA{0.95f, 0.20f, 0.20f, 1}, 32);
  UiFactory::AddLabel(*badge, {"!", 48, ColorRGBA::White()});
}

}  // namespace

// Builds in order of dependence: the click sound, the stage, the canvas, then the panels on it. A
// failure returns false and leaves what was already made in the scene. The sdk demo calls this
// first and puts its own screens on top.
bool BuildUiDemo(Scene& scene, std::string& error) {
  AudioSource* coinSound = DemoLayout::MakeSource(scene, "coin_hit", error);
  if (coinSound == nullptr) return false;
  Ref<AudioSource> click = coinSound;
  // The hook is set on the Button class, not on one button, and stays set after this function
  // returns; that is why it captures a Ref by value and checks it at each click.
  Button::SetClickSoundHook([click] {
    if (click) click->PlayOneShot(click->Clip());
  });

  // The ball on its track under the sky; a build without the 3D renderer paints a flat sky.
  const bool stage = DemoStage::Build(scene, error);
  // Build returns false for two reasons, told apart by the text: empty means no 3D renderer, which
  // is fine here, and anything else is a real failure. `error` must therefore be empty on entry,
  // or leftover text would turn the first case into the second.
  if (!stage && !error.empty()) return false;
  SceneObject* canvas = UiFactory::CreateCanvas(scene, "Canvas");
  if (!stage) {
    SceneObject* sky = UiFactory::CreateStretched(scene, *canvas, "Sky");
    Image* skyImage = UiFactory::AddImage(*sky, ColorRGBA::White(), 0);
    skyImage->SetSprite(DemoArt::Gradient("demo/sky", ColorRGBA{0.33f, 0.66f, 1.0f, 1}, ColorRGBA{0.75f, 0.92f, 1.0f, 1}));
    // The sky covers the whole canvas and is only a backdrop, so it must not take presses.
    skyImage->raycastTarget = false;
  }

  BuildHud(scene, *canvas);
  BuildTitle(scene, *canvas);
  SceneObject* card = BuildResultCard(scene, *canvas);
  // Without the stage the card stays open from the start, as there is no ball for it to hide.
  BuildFooter(scene, *canvas, card);
  // The level waits to start, so the ball is in view; the ball button brings up the result card.
  if (stage) card->SetActive(false);
  return true;
}

// Ties each name to its build function; a demo can be found in the registry only after this has
// run.
void RegisterBuiltInDemos() {
  DemoRegistry::Register("ui", "the level screen: a ball on its track, HUD, title and hint; the ball button shows the result card", BuildUiDemo);
  DemoRegistry::Register("widgets", "gift chest, skins grid, settings toggles and spinner", BuildWidgetsDemo);
  DemoRegistry::Register("sdk", "the desktop ad video and rating dialog over the level screen", BuildSdkScreensDemo);
  DemoRegistry::Register("sounds", "a button for each sound of the game", BuildSoundsDemo);
}

}  // namespace rs
