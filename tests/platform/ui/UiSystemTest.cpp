/*
 * Tests how presses travel through the interface to buttons or on to the game, along with draw
 * order, named click actions, the click sound and allocations per frame. The fixture feeds pointer
 * events at canvas positions and runs frames. A press is given to the topmost graphic under it,
 * and if that belongs to a button the touch is captured and hidden from the game until it is
 * released. The action registry, the sound hook and the logger are shared beyond one test.
 */
#include "platform/core/AllocationCounter.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "support/ShellUiFixture.h"

#include <spdlog/sinks/ringbuffer_sink.h>

#include <string>
#include <vector>

namespace rs {
namespace {

using UiSystemTest = test::ShellUiFixture;

TEST_F(UiSystemTest, PressOnAButtonIsCapturedAndReleaseOverItClicks) {
  int clicks = 0;
  Button* button = MakeButton("Play", {600, 1000}, {400, 200});
  button->onClick = [&] { ++clicks; };

  Press({600, 1000});
  EXPECT_TRUE(Input::Pointer().capturedByUi);
  EXPECT_FALSE(Input::PointerPressed()) << "the game must not see a press that went to a button";
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(clicks, 0) << "a button clicks on release, not on press";

  // The button covers 400 to 800 by 900 to 1100, so this point is off the centre but still inside.
  Release({650, 1020});
  EXPECT_EQ(clicks, 1);
  // The release is hidden as well, or the game would see the end of a touch that it never saw
  // begin.
  EXPECT_FALSE(Input::PointerReleased());
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(UiSystemTest, PressBesideButtonsReachesTheGame) {
  int clicks = 0;
  MakeButton("Play", {600, 1000}, {400, 200})->onClick = [&] { ++clicks; };
  // Above the button's upper edge at 1100, so the touch belongs to the game from here until its
  // release.
  Press({600, 1300});
  EXPECT_FALSE(Input::Pointer().capturedByUi);
  EXPECT_TRUE(Input::PointerPressed());
  Frame();
  EXPECT_TRUE(Input::PointerHeld());
  // Dragging onto the button and letting go there is a steering touch, not a click.
  Release({600, 1000});
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiSystemTest, ReleaseAwayFromTheButtonDoesNotClick) {
  int clicks = 0;
  int downs = 0;
  int ups = 0;
  Button* button = MakeButton("Play", {600, 1000}, {400, 200});
  button->onClick = [&] { ++clicks; };
  button->onPointerDown = [&] { ++downs; };
  button->onPointerUp = [&] { ++ups; };
  Press({600, 1000});
  // The input takes screen pixels, so the canvas point is converted first. The frame after it lets
  // the button notice the move.
  input_.PointerMove(Pixels({600, 1500}));
  Frame();
  EXPECT_FALSE(button->IsPressedAndHovered()) << "the pressed tint goes while the pointer is off the button";
  Release({600, 1500});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(downs, 1);
  // The up callback comes even without a click, so whatever the down callback started can be
  // ended.
  EXPECT_EQ(ups, 1);
}

TEST_F(UiSystemTest, HiddenOrDisabledElementsTakeNoInput) {
  int below = 0;
  int above = 0;
  MakeButton("Below", {600, 1000}, {400, 200})->onClick = [&] { ++below; };
  Button* top = MakeButton("Above", {600, 1000}, {400, 200});
  top->onClick = [&] { ++above; };

  Tap({600, 1000});
  EXPECT_EQ(above, 1) << "the later sibling is drawn on top and takes the press";
  EXPECT_EQ(below, 0);

  top->Owner().SetActive(false);
  Tap({600, 1000});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1) << "a hidden button lets the press through to what is under it";

  top->Owner().SetActive(true);
  // The image is what a press hits. Without it the button has no area, although its object is
  // still active.
  top->GetComponent<Image>()->SetEnabled(false);
  Tap({600, 1000});
  EXPECT_EQ(below, 2) << "a button whose image is disabled has nothing to press";
}

TEST_F(UiSystemTest, ButtonHiddenWhileHeldEndsWithoutAClick) {
  int clicks = 0;
  Button* button = MakeButton("Play", {600, 1000}, {400, 200});
  button->onClick = [&] { ++clicks; };
  Press({600, 1000});
  // Hidden for one frame in the middle of the hold. That ends the press for good: showing the
  // button again before the release must not bring the click back.
  button->Owner().SetActive(false);
  Frame();
  button->Owner().SetActive(true);
  Release({600, 1000});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiSystemTest, PanelAboveAButtonBlocksItButNotTheCaptureOfItsOwnButtons) {
  int clicks = 0;
  MakeButton("Behind", {600, 1000}, {400, 200})->onClick = [&] { ++clicks; };
  SceneObject* panel = UiFactory::CreateStretched(GetScene(), Canvas(), "Panel");
  UiFactory::AddImage(*panel, ColorRGBA{0, 0, 0, 0.5f});
  Tap({600, 1000});
  EXPECT_EQ(clicks, 0) << "a dimming panel drawn over the button takes its presses";
  EXPECT_FALSE(Input::Pointer().capturedByUi) << "a plain image is not a button: the game still sees the touch";

  // A caption inside a button does not hide the button from presses.
  int inner = 0;
  // A child of the panel is drawn after it, so it lies on top and takes the press that the panel
  // would otherwise stop.
  Button* onPanel = MakeButton("OnPanel", {600, 500}, {400, 200}, panel);
  onPanel->onClick = [&] { ++inner; };
  // The caption covers the whole button and is drawn over it, so the press has to find its way
  // from the label to the button.
  UiFactory::AddLabel(*UiFactory::CreateStretched(GetScene(), onPanel->Owner(), "Text"), {"GO"});
  Tap({600, 500});
  EXPECT_EQ(inner, 1);
}

TEST_F(UiSystemTest, DrawOrderFollowsTheHierarchy) {
  SceneObject* a = UiFactory::CreateStretched(GetScene(), Canvas(), "A");
  UiFactory::AddImage(*a, ColorRGBA::White());
  SceneObject* a1 = UiFactory::CreateStretched(GetScene(), *a, "A1");
  UiFactory::AddImage(*a1, ColorRGBA::White());
  UiFactory::AddLabel(*a1, {"text"});
  SceneObject* b = UiFactory::CreateStretched(GetScene(), Canvas(), "B");
  UiFactory::AddImage(*b, ColorRGBA::White());
  SceneObject* hidden = UiFactory::CreateStretched(GetScene(), *b, "Hidden");
  UiFactory::AddImage(*hidden, ColorRGBA::White());
  hidden->SetActive(false);
  // The canvas children were A then B. Moving A to index 1 makes them B then A, and A1 moves along
  // with its parent.
  a->SetSiblingIndex(1);  // A and its child now come after B

  Frame();
  std::vector<std::string> order;
  for (const UiDrawItem& item : ui_.DrawList().Items()) {
    // A1 carries both an image and a label, so the suffix tells its two entries apart. The image
    // comes first, under the text.
    order.push_back(item.Graphic().Owner().Name() + (item.label != nullptr ? ":label" : ""));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "A1", "A1:label"}));
}

TEST_F(UiSystemTest, NamedActionsBindButtonsFromData) {
  int tries = 0;
  UiActions::Register("GameManager.OnTryAgainButtonHit", [&] { ++tries; });
  Button* button = MakeButton("TryAgain", {600, 1000}, {400, 200});
  button->onClickAction = "GameManager.OnTryAgainButtonHit";
  Button* broken = MakeButton("Broken", {600, 400}, {400, 200});
  // A name that is not registered must neither stop the program nor run another action.
  broken->onClickAction = "GameManager.NoSuchHandler";
  Tap({600, 1000});
  Tap({600, 400});  // reported in the log; nothing else happens
  Tap({600, 400});
  EXPECT_EQ(tries, 1);
}

TEST_F(UiSystemTest, AnUnboundNameIsAnErrorOnlyWhenItLooksMisspelt) {
  UiActions::Register("GameManager.OnTryAgainButtonHit", [] {});
  // Keeps the last 16 messages of the default logger in memory, so the test can read what was
  // reported.
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  auto& sinks = spdlog::default_logger()->sinks();
  sinks.push_back(sink);
  const spdlog::level::level_enum level = spdlog::get_level();
  // The milder report is logged at debug level and could be filtered out at the level in use.
  spdlog::set_level(spdlog::level::debug);
  MakeButton("Typo", {600, 1000}, {400, 200})->onClickAction = "GameManager.OnTryAgianButtonHit";
  // A panel whose part of the game is not built yet binds a name nothing registers.
  MakeButton("Later", {600, 400}, {400, 200})->onClickAction = "GameManager.OnSkinButtonPressed";
  Frame();
  Tap({600, 400});
  // The logger is put back before the checks, because a failing ASSERT leaves the test at once and
  // would skip this.
  sinks.pop_back();
  spdlog::set_level(level);

  std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;
  for (const auto& message : sink->last_raw()) {
    lines.emplace_back(message.level, std::string(message.payload.data(), message.payload.size()));
  }
  ASSERT_EQ(lines.size(), 2u) << "one line per button, however often it is tapped";
  EXPECT_EQ(lines[0].first, spdlog::level::err);
  // The bound name has two letters swapped, which is close enough to a registered one to be taken
  // for a slip. The other name resembles nothing registered, so it rates a debug line.
  EXPECT_NE(lines[0].second.find("did you mean \"GameManager.OnTryAgainButtonHit\""), std::string::npos)
      << lines[0].second;
  EXPECT_EQ(lines[1].first, spdlog::level::debug) << lines[1].second;
}

TEST_F(UiSystemTest, ClickSoundHookRunsForButtonsThatAskForIt) {
  int sounds = 0;
  Button::SetClickSoundHook([&] { ++sounds; });
  Button* loud = MakeButton("Loud", {600, 1000}, {400, 200});
  Button* quiet = MakeButton("Quiet", {600, 400}, {400, 200});
  quiet->clickSound = false;
  Tap({600, 1000});
  Tap({600, 400});
  // The hook outlives this test and refers to a local counter, so it must be cleared before the
  // counter is gone.
  Button::SetClickSoundHook({});
  EXPECT_EQ(sounds, 1);
  (void)loud;
}

TEST_F(UiSystemTest, NonInteractableButtonStillKeepsTheTouchFromTheGame) {
  int clicks = 0;
  Button* button = MakeButton("Dimmed", {600, 1000}, {400, 200});
  button->interactable = false;
  button->onClick = [&] { ++clicks; };
  Press({600, 1000});
  // The button still captures the press although it will not click. Otherwise a tap on a dimmed
  // button would act on the game behind it.
  EXPECT_FALSE(Input::PointerPressed());
  Release({600, 1000});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiSystemTest, LayoutAndInputAllocateNothingPerFrameOnceWarm) {
  for (int i = 0; i < 20; ++i) MakeButton("B", {100.0f + i * 50.0f, 1000}, {40, 40});
  // Two frames let the buffers reach their working size before the count starts.
  Frame();
  Frame();
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 10; ++i) {
    // Moves the pointer from 300 up to 390, clear of the buttons at 1000, so that each frame has
    // fresh input to handle.
    input_.PointerMove(Pixels({300, 300 + i * 10.0f}));
    Frame();
  }
  EXPECT_EQ(AllocationCounter::Count(), before);
}

}  // namespace
}  // namespace rs
