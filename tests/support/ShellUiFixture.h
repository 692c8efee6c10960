#pragma once
// A headless engine with the pointer source and the interface system in frame order, for tests
// of interface layout and input.

#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace rs::test {

class ShellUiFixture : public ::testing::Test {
 protected:
  // A screen half the reference size: one canvas unit is half a pixel.
  static constexpr int kScreenWidth = 621;
  static constexpr int kScreenHeight = 1344;

  ShellUiFixture() {
    Input::SetScreenSize(kScreenWidth, kScreenHeight);
    Input::MutablePointer() = PointerState{};
    engine_.AddSystem(&input_);
    engine_.AddSystem(&ui_);
    canvas_ = UiFactory::CreateCanvas(engine_.GetScene());
  }
  ~ShellUiFixture() override { UiActions::Clear(); }

  Scene& GetScene() { return engine_.GetScene(); }
  SceneObject& Canvas() { return *canvas_; }

  /// A button `size` units big, centred at `center` canvas units from the canvas's lower-left.
  Button* MakeButton(const char* name, Vec2 center, Vec2 size, SceneObject* parent = nullptr) {
    UiElementDef def;
    def.name = name;
    def.anchorMin = def.anchorMax = Vec2{0.0f};
    def.anchoredPosition = center;
    def.size = size;
    return UiFactory::CreateButton(GetScene(), parent != nullptr ? *parent : *canvas_, def, ColorRGBA::White(), {});
  }

  /// Canvas units to screen pixels on the fixture's screen.
  static Vec2 Pixels(Vec2 canvasUnits) { return canvasUnits * (kScreenWidth / 1242.0f); }

  void Frame() { engine_.RunFrame(1.0 / 60.0); }
  void Press(Vec2 canvasUnits) {
    input_.PointerDown(Pixels(canvasUnits));
    Frame();
  }
  void Release(Vec2 canvasUnits) {
    input_.PointerUp(Pixels(canvasUnits));
    Frame();
  }
  void Tap(Vec2 canvasUnits) {
    Press(canvasUnits);
    Release(canvasUnits);
  }

  Engine engine_{EngineDef{}};
  InputSystem input_;
  UiSystem ui_;
  SceneObject* canvas_ = nullptr;
};

}  // namespace rs::test
