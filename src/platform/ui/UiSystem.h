#pragma once
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiDrawList.h"

namespace rs {

class CanvasRenderer;

/// The interface's slots in the frame. At input sampling (after the input source has filled the
/// pointer, so register it after that) it lays the canvases out, gives a press that lands on a
/// button to that button and marks it captured so the game does not see it, and clicks the button
/// when the press is released over it; the graphics are collected only when a press or a held
/// button needs them. At rendering (register it after the 3D renderer so the
/// interface draws on top) it lays out again and draws through the CanvasRenderer, if one is set.
/// Headless runs do the input part the same way and draw nothing.
class UiSystem : public EngineSystem {
 public:
  UiSystem() = default;

  /// The drawing back end, or nullptr for none (headless). Not owned; must outlive its use.
  void SetRenderer(CanvasRenderer* renderer) { renderer_ = renderer; }

  void SampleInput(Engine&) override;
  void Render(Engine&) override;

  /// The graphics of the last drawing or of the last input sampling that looked for a button;
  /// collected now when neither has happened since the last sampling.
  const UiDrawList& DrawList() const;
  /// The button held down right now, or nullptr.
  Button* PressedButton() const { return pressed_.Get(); }

 private:
  void BuildDrawList() const;

  mutable UiDrawList drawList_;
  mutable bool drawListStale_ = false;
  Ref<Button> pressed_;
  CanvasRenderer* renderer_ = nullptr;
};

/// Makes the interface component types loadable by name from scene data.
void RegisterUiComponents();

}  // namespace rs
