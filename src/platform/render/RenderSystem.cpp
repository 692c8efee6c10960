/*
 * Runs the 3D pass of a frame: GlRenderer draws the main camera's view, then the debug lines go on
 * top with the same camera and size. Both GL parts are set up and released together, and a
 * non-null gl_ is the sign that both are ready, so Render does nothing before InitGl succeeds or
 * after ShutdownGl.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralCharacter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Input.h"
#include "platform/scene/Time.h"

#include <cmath>

namespace rs {

namespace {
RenderSystem* gCurrent = nullptr;
}  // namespace

RenderSystem::RenderSystem() { gCurrent = this; }

RenderSystem::~RenderSystem() {
  // Only the system still registered clears the pointer, so destroying an older one leaves a newer
  // one in place.
  if (gCurrent == this) gCurrent = nullptr;
}

RenderSystem* RenderSystem::Current() { return gCurrent; }

bool RenderSystem::InitGl(std::string& error) {
  auto gl = std::make_unique<GlRenderer>();
  if (!gl->Init(error)) return false;
  if (!debugPass_.Init(error)) {
    gl->Release();
    return false;
  }
  // Stored only after both parts are initialised; on a failure gl_ is left as it was.
  gl_ = std::move(gl);
  return true;
}

void RenderSystem::ShutdownGl() {
  if (gl_) debugPass_.Release();
  if (gl_) gl_->Release();
  gl_.reset();
}

void RenderSystem::SetViewport(int widthPixels, int heightPixels) {
  width_ = std::max(0, widthPixels);
  height_ = std::max(0, heightPixels);
}

void RenderSystem::Render(Engine&) {
  if (!gl_) return;
  int w = width_;
  int h = height_;
  // Until SetViewport has given a usable size, the screen size from Input stands in.
  if (w <= 0 || h <= 0) {
    w = Input::ScreenWidth();
    h = Input::ScreenHeight();
  }
  // Wall-clock seconds keep the water moving behind paused panels; wrapped to keep precision.
  const float time = static_cast<float>(std::fmod(Time::RealtimeSinceStartup(), 3600.0));
  gl_->DrawFrame(Camera::Main(), w, h, time, stats_);
  DrawDebugLines(w, h);
}

void RenderSystem::DrawDebugLines(int width, int height) {
  // Cleared ahead of the early return, so LastDebugLines does not keep lines from an earlier frame
  // when there is no source or camera.
  debugLines_.Clear();
  const Camera* camera = Camera::Main();
  if (!debugSource_ || camera == nullptr || width <= 0 || height <= 0) return;
  debugSource_(debugLines_);
  const Mat4 viewProj = camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera->ViewMatrix();
  stats_.drawCalls += debugPass_.Draw(debugLines_, viewProj);
}

void RegisterRenderComponents() {
  TypeRegistry::Register<MeshRenderer>();
  TypeRegistry::Register<SkinnedMeshRenderer>();
  TypeRegistry::Register<Camera>();
  TypeRegistry::Register<Light>();
  TypeRegistry::Register<ParticleSystem>();
  TypeRegistry::Register<Animator>();
  TypeRegistry::Register<ProceduralCharacter>();
}

}  // namespace rs
