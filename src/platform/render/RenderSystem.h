#pragma once
#include "platform/render/DebugLinePass.h"
#include "platform/render/DebugLines.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/Engine.h"

#include <functional>
#include <memory>
#include <string>

namespace rs {

/// The engine's 3D pass: in the render slot of the frame it draws what the scene's main camera
/// ("Main Camera") sees into the framebuffer bound at that moment, lit by the "Sun" and the
/// RenderSettings. The shell makes the window and its GL 3.3 core (or GLES 3) context, calls
/// InitGl once the context is current and SetViewport on every resize; the interface draws after.
/// Headless engines never call Render, and nothing here touches GL before InitGl.
class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// Called by the shell after it made a GL 3.3 core (or GLES 3) context current. False with
  /// `error` set when the context lacks what the renderer needs or a shader fails to build.
  bool InitGl(std::string& error);
  /// Frees the GL objects; call while the context is still current (the destructor cannot).
  void ShutdownGl();
  /// The drawable size in pixels (portrait on phones and in the desktop window).
  void SetViewport(int widthPixels, int heightPixels);
  /// Draws the scene into the current framebuffer.
  void Render(Engine&) override;
  /// Fills the frame's debug lines (the `--physics-debug` view); called in every Render with
  /// an emptied list, and the lines are drawn over the scene. Empty (the default) draws none.
  using DebugLineSource = std::function<void(DebugLines& out)>;
  void SetDebugLineSource(DebugLineSource source) { debugSource_ = std::move(source); }
  /// The lines drawn in the last frame.
  const DebugLines& LastDebugLines() const { return debugLines_; }

  /// Draw calls of the last frame (shadow, scene, sky, particle and debug-line passes).
  int LastDrawCalls() const { return stats_.drawCalls; }
  const RenderStats& LastStats() const { return stats_; }

  /// The render system made last (nullptr when there is none).
  static RenderSystem* Current();

 private:
  void DrawDebugLines(int width, int height);

  std::unique_ptr<GlRenderer> gl_;
  DebugLinePass debugPass_;
  DebugLines debugLines_;
  DebugLineSource debugSource_;
  RenderStats stats_;
  int width_ = 0;
  int height_ = 0;
};

/// Registers MeshRenderer, SkinnedMeshRenderer, Camera, Light, ParticleSystem, Animator and
/// ProceduralCharacter for scene data.
void RegisterRenderComponents();

}  // namespace rs
