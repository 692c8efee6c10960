/*
 * Draws a frame in a fixed order: sun shadow map, opaque batches, sky, transparent batches,
 * particles. Init must succeed before DrawFrame draws anything, and Release drops the GL objects;
 * all of them need the GL context current. DrawFrame first stores camera and sun values in
 * members, ShadowPass adds the light matrix, and SetFrameUniforms copies them into a shader when
 * it is put to use. Meshes and textures are uploaded on first use and cached by address, while
 * instance and particle data are streamed again for each frame.
 */
#include "platform/render/GlRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/ShadowProjection.h"
#include "platform/scene/SceneObject.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>

namespace rs {

namespace {

constexpr GLuint kShadowUnit = 1;

Vec3 Rgb(const ColorRGBA& c) { return {c.r, c.g, c.b}; }

// Blended surfaces are still depth tested but write no depth, so one does not hide another that
// lies behind it and is drawn later. The depth mask stays as set here until the next call, and
// glClear obeys it too.
void SetBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (mode == BlendMode::Additive) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

}  // namespace

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
  if (epoxy_gl_version() < 33 && !epoxy_is_desktop_gl()) {
    // GLES 3.0 has everything used here as well.
  } else if (epoxy_gl_version() < 33) {
    // epoxy packs the version as major * 10 + minor, so 21 prints as 2.1.
    error = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  const char* surface = ShaderSources::SurfaceVertex();
  // The chain stops at the first shader that fails, so error comes from that one, and Release then
  // drops those already built.
  if (!lit_.Build(surface, ShaderSources::LitFragment(), "lit", error) ||
      !unlit_.Build(surface, ShaderSources::UnlitFragment(), "unlit", error) ||
      !water_.Build(surface, ShaderSources::WaterFragment(), "water", error) ||
      !shadow_.Build(ShaderSources::ShadowVertex(), ShaderSources::ShadowFragment(), "shadow", error) ||
      !sky_.Build(ShaderSources::SkyVertex(), ShaderSources::SkyFragment(), "sky", error) ||
      !particle_.Build(ShaderSources::ParticleVertex(), ShaderSources::ParticleFragment(), "particle", error)) {
    Release();
    return false;
  }
  const uint8_t white[4] = {255, 255, 255, 255};
  // Stands in for a missing texture, so the shaders can sample one without a separate path for
  // plain materials.
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; without them the texture would be incomplete and
  // not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &shadowInstanceVbo_);
  glGenBuffers(1, &particleVbo_);
  // Stays without attributes. A core profile context refuses to draw with no vertex array bound,
  // even when the draw reads no buffers.
  glGenVertexArrays(1, &skyVao_);

  glGenTextures(1, &shadowDepth_);
  glBindTexture(GL_TEXTURE_2D, shadowDepth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of comparing a reference depth with the stored one, not the depth
  // itself. Together with linear filtering this can blend neighbouring comparison results at
  // shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previousFbo = 0;
  // The caller may be drawing into a framebuffer of its own, so the binding is put back instead of
  // assuming 0.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
  // There is no colour attachment, so drawing and reading colour are switched off; desktop GL 3.3
  // can otherwise report the framebuffer as incomplete.
  glDrawBuffers(0, nullptr);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
    Release();
    return false;
  }
  std::string meshError;
  quad_ = RenderAssets::FindMesh("quad", meshError);
  // The quad is the shape of each particle, so the renderer does not count as ready without it.
  ready_ = quad_ != nullptr;
  if (!ready_) error = meshError;
  return ready_;
}

// The delete calls ignore the name 0, so this also works after an Init that stopped half way, and
// the zeroed members make a repeated call delete nothing twice.
void GlRenderer::Release() {
  for (GlShader* s : {&lit_, &unlit_, &water_, &shadow_, &sky_, &particle_}) s->Release();
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
  }
  meshes_.clear();
  for (auto& [texture, id] : textures_) glDeleteTextures(1, &id);
  textures_.clear();
  const GLuint buffers[] = {instanceVbo_, shadowInstanceVbo_, particleVbo_};
  glDeleteBuffers(3, buffers);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &shadowDepth_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteVertexArrays(1, &skyVao_);
  instanceVbo_ = shadowInstanceVbo_ = particleVbo_ = whiteTexture_ = shadowDepth_ = shadowFbo_ = skyVao_ = 0;
  // The capacities describe storage that is now gone. Left as they were, they would make the next
  // Init's empty buffers look large enough.
  instanceCapacity_ = shadowInstanceCapacity_ = particleCapacity_ = 0;
  ready_ = false;
}

// Returns the GPU copy of a mesh, filling it when the mesh is new or its version has changed. An
// upload ends with no vertex array bound, so callers bind the returned one after this call, not
// before.
const GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
  GpuMesh& gpu = meshes_[&mesh];
  // A new mesh at the address of a deleted one has another id: upload it afresh.
  if (gpu.vao != 0 && gpu.id == mesh.Id() && gpu.version == mesh.Version()) return &gpu;
  // A changed mesh keeps its GL names and only has its contents replaced; a map entry just created
  // here has vao 0.
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
  }
  gpu.id = mesh.Id();
  gpu.version = mesh.Version();
  gpu.indexCount = static_cast<int>(mesh.indices.size());
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is part of the vertex array's state, so the array must already be
  // bound here, and drawing later needs only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Locations 3 to 10 step once per instance instead of once per vertex. The divisor is kept in
  // the vertex array, so BindInstances and DrawParticles only have to set pointers.
  for (GLuint loc = 3; loc <= 10; ++loc) glVertexAttribDivisor(loc, 1);
  glBindVertexArray(0);
  return &gpu;
}

// Uploads on the first request and returns the cached name afterwards. An upload binds the texture
// on the active unit, so callers select unit 0 first to leave the shadow map on its own unit
// undisturbed.
unsigned int GlRenderer::TextureFor(const Texture* texture) {
  if (texture == nullptr || texture->pixels.empty()) return whiteTexture_;
  auto it = textures_.find(texture);
  if (it != textures_.end()) return it->second;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.emplace(texture, id);
  return id;
}

void GlRenderer::UploadInstances(unsigned int buffer, size_t& capacity, const std::vector<InstanceData>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const size_t bytes = data.size() * sizeof(InstanceData);
  if (bytes > capacity) {
    // At least doubles, so slow growth does not reallocate each frame: from 1000 bytes, a need of
    // 1100 gives 2000, and a need of 5000 gives 5000.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// Points the bound vertex array at one batch's slice of the instance buffer. It must run after the
// mesh's array is bound, because both the pointers and the enabled flags are stored there.
void GlRenderer::BindInstances(unsigned int buffer, uint32_t first, bool shadowOnly) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  // The batch offset goes into the pointers because GL 3.3 has no draw call with a base instance:
  // with first = 10, instance 0 reads the eleventh record.
  const size_t base = first * sizeof(InstanceData);
  // Only the attributes this pass feeds stay enabled: a stale one could read past its buffer.
  for (GLuint loc = 3; loc <= 10; ++loc) {
    if (loc <= 6 || !shadowOnly) {
      glEnableVertexAttribArray(loc);
    } else {
      glDisableVertexAttribArray(loc);
    }
  }
  // A matrix takes four consecutive vec4 attributes, one per column, so the model matrix fills
  // locations 3 to 6.
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * sizeof(Vec4)));
  }
  if (shadowOnly) return;
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, emission)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, shade)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, params)));
}

// Uniform values belong to a single program, so this is repeated for each shader that is switched
// to, with that shader already in use.
void GlRenderer::SetFrameUniforms(const GlShader& s) const {
  s.Set(Uniform::ViewProj, viewProj_);
  s.Set(Uniform::CameraPos, cameraPos_);
  s.Set(Uniform::SunDir, sunDir_);
  s.Set(Uniform::SunColor, sunColor_);
  const AmbientLight ambient = RenderSettings::CurrentAmbient();
  s.Set(Uniform::AmbientSky, Rgb(ambient.sky));
  s.Set(Uniform::AmbientEquator, Rgb(ambient.equator));
  s.Set(Uniform::AmbientGround, Rgb(ambient.ground));
  // Reflections show the sky captured by the last environment refresh.
  const Skybox& sky = RenderSettings::CapturedSky();
  const bool hasSky = RenderSettings::HasCapturedSky();
  // Without a captured sky the three ambient colours take the place of the sky gradient, and both
  // exponents become 1.
  s.Set(Uniform::SkyTop, hasSky ? Rgb(sky.topColor) * sky.intensity : Rgb(ambient.sky));
  s.Set(Uniform::SkyHorizon, hasSky ? Rgb(sky.horizonColor) * sky.intensity : Rgb(ambient.equator));
  s.Set(Uniform::SkyBottom, hasSky ? Rgb(sky.bottomColor) * sky.intensity : Rgb(ambient.ground));
  s.Set(Uniform::SkyExponents, hasSky ? Vec2{sky.topExponent, sky.bottomExponent} : Vec2{1.0f, 1.0f});
  s.Set(Uniform::Reflection, RenderSettings::GetReflectionIntensity());
  const ColorRGBA fog = RenderSettings::GetFogColor();
  // Fog that is switched off is sent as density 0 in w, so the shader needs no extra flag.
  s.Set(Uniform::Fog, Vec4{fog.r, fog.g, fog.b, RenderSettings::GetFog() ? RenderSettings::GetFogDensity() : 0.0f});
  s.Set(Uniform::ShadowMap, static_cast<int>(kShadowUnit));
  s.Set(Uniform::LightViewProj, lightViewProj_);
  s.Set(Uniform::ShadowParams, shadowParams_);
  s.Set(Uniform::ShadowTexel, 1.0f / static_cast<float>(shadowSize_));
  s.Set(Uniform::Texture, 0);
}

// Renders the casters' depth as seen from the sun. It reads sunDir_ and leaves lightViewProj_ and
// shadowParams_ for SetFrameUniforms, so it has to run before the visible batches are drawn.
void GlRenderer::ShadowPass(const Camera& camera, float aspect, const Light& sun, RenderStats& stats) {
  // The fit covers the view only up to the shorter of shadow distance and far clip: 40 and 500
  // give 40. A shorter range spreads the same map over less ground.
  const ShadowProjection fit =
      ShadowProjection::Fit(camera.ViewMatrix(), camera.fieldOfView, aspect, std::max(camera.nearClip, 0.01f),
                            std::min(RenderSettings::GetShadowDistance(), camera.farClip), sunDir_, shadowSize_);
  lightViewProj_ = fit.viewProjection;
  const bool soft = sun.shadows == ShadowKind::Soft;
  shadowParams_ = {math::Clamp01(sun.shadowStrength), soft ? 2.2f : 0.7f, fit.texelWorldSize * 1.5f};
  // Casters are culled against the light's volume, not the camera's, since an object out of view
  // can still throw a shadow into it.
  shadowQueue_.BuildShadowCasters(Frustum::FromMatrix(lightViewProj_));
  stats.shadowCasters = static_cast<int>(shadowQueue_.Instances().size());
  UploadInstances(shadowInstanceVbo_, shadowInstanceCapacity_, shadowQueue_.Instances());

  GLint previousFbo = 0;
  GLint viewport[4] = {};
  // The target and viewport belong to the main pass, which carries on with them after the restore
  // below.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides of a triangle cast a shadow. DrawBatches sets culling again for each batch, so
  // nothing is restored here.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, by slope and by a constant, so that lit
  // surfaces do not shadow themselves. It is switched off again below to keep it out of the main
  // pass.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  shadow_.Set(Uniform::LightViewProj, lightViewProj_);
  for (const DrawBatch& b : shadowQueue_.Batches()) {
    const GpuMesh* gpu = Upload(*b.mesh);
    glBindVertexArray(gpu->vao);
    BindInstances(shadowInstanceVbo_, b.first, true);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Draws one half of the queue, opaque or blended, in the order the queue holds. It expects the
// instances to be uploaded already, since each batch refers to them by index.
void GlRenderer::DrawBatches(bool transparent, RenderStats& stats) {
  const GlShader* current = nullptr;
  for (const DrawBatch& b : queue_.Batches()) {
    const Material& m = *b.material;
    // Skips a batch whose kind differs from the pass: a blended material gives true != false in
    // the opaque pass and is left for the later one.
    if ((m.blend != BlendMode::Opaque) != transparent) continue;
    const GlShader* shader = m.shader == ShaderKind::Water ? &water_ : (m.shader == ShaderKind::Lit ? &lit_ : &unlit_);
    // Frame uniforms are sent only when the shader changes, so a run of batches with one shader
    // pays for them once. Values that depend on the material are set for each batch below.
    if (shader != current) {
      current = shader;
      shader->Use();
      SetFrameUniforms(*shader);
    }
    if (m.shader == ShaderKind::Water) {
      shader->Set(Uniform::Time, time_);
      shader->Set(Uniform::Wave, Vec2{m.waveScale, m.waveSpeed});
    }
    shader->Set(Uniform::TextureScale, m.textureScale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture.value));
    SetBlend(m.blend);
    if (m.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    const GpuMesh* gpu = Upload(*b.mesh);
    glBindVertexArray(gpu->vao);
    BindInstances(instanceVbo_, b.first, false);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
}

// Needs a skybox to be set, which DrawFrame checks first. It runs after the opaque batches so the
// depth test can reject covered pixels, and before the blended ones so that they mix with the sky.
void GlRenderer::DrawSky(const Mat4& viewProj, RenderStats& stats) {
  const Skybox* sky = RenderSettings::GetSkybox();
  sky_.Use();
  // The inverse leads from clip space back to the world, which lets a screen position be turned
  // into a view direction.
  sky_.Set(Uniform::InvViewProj, glm::inverse(viewProj));
  sky_.Set(Uniform::SunDir, sunDir_);
  sky_.Set(Uniform::SkyTop, Rgb(sky->topColor) * sky->intensity);
  sky_.Set(Uniform::SkyHorizon, Rgb(sky->horizonColor) * sky->intensity);
  sky_.Set(Uniform::SkyBottom, Rgb(sky->bottomColor) * sky->intensity);
  sky_.Set(Uniform::SkyExponents, Vec2{sky->topExponent, sky->bottomExponent});
  // The disc's angle is passed as its cosine: 60 degrees gives 0.5 and 2 degrees about 0.9994. A
  // size of zero or less gives 1, which only the exact sun direction reaches.
  const float cosDisc = sky->sunSize > 0.0f ? std::cos(sky->sunSize * math::kDegToRad) : 1.0f;
  sky_.Set(Uniform::Sun, Vec4{Rgb(sky->sunColor), cosDisc});
  sky_.Set(Uniform::SunGlow, sky->sunGlow);
  glDisable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
  glDepthMask(GL_FALSE);
  // The cleared depth is 1, and GL_LESS would reject a fragment at exactly that depth. The usual
  // function is put back after the draw.
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Works in two passes over the active systems: the first counts particles per material, the second
// writes them into one array where each group is contiguous. Both passes must meet the systems in
// the same order, because particleGroupOf_ is indexed by position.
void GlRenderer::DrawParticles(const Mat4& viewProj, const Mat4& view, RenderStats& stats) {
  // Group every live particle by material, so all sparkles of one kind are one draw.
  particleGroups_.clear();
  particleGroupOf_.clear();
  size_t total = 0;
  for (const ParticleSystem* ps : ParticleSystem::ActiveSystems()) {
    const Material* m = &ps->DrawMaterial();
    uint32_t g = 0;
    while (g < particleGroups_.size() && particleGroups_[g].material != m) ++g;
    if (g == particleGroups_.size()) particleGroups_.push_back({m, 0, 0});
    particleGroups_[g].count += static_cast<uint32_t>(ps->ParticleCount());
    particleGroupOf_.push_back(g);
    total += ps->ParticleCount();
  }
  stats.particles = static_cast<int>(total);
  if (total == 0) return;
  uint32_t offset = 0;
  for (ParticleGroup& g : particleGroups_) {
    // Counts become start offsets: groups of 5 and 3 start at 0 and 5. The count is then reset to
    // serve as the write position, and filling brings it back to its old value.
    g.first = offset;
    offset += g.count;
    g.count = 0;
  }
  particles_.resize(total);
  size_t system = 0;
  for (const ParticleSystem* ps : ParticleSystem::ActiveSystems()) {
    ParticleGroup& g = particleGroups_[particleGroupOf_[system++]];
    for (const Particle& p : ps->Particles()) {
      const ColorRGBA c = ps->CurrentColor(p);
      particles_[g.first + g.count++] = {Vec4{p.position, ps->CurrentSize(p)}, c.ToVec4(), p.rotation};
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const size_t bytes = total * sizeof(ParticleInstance);
  if (bytes > particleCapacity_) particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles_.data());

  particle_.Use();
  SetFrameUniforms(particle_);
  particle_.Set(Uniform::ViewProj, viewProj);
  // The view matrix's rows are the camera axes in world space (its Z row was mirrored).
  particle_.Set(Uniform::CameraRight, Vec3{view[0][0], view[1][0], view[2][0]});
  particle_.Set(Uniform::CameraUp, Vec3{view[0][1], view[1][1], view[2][1]});
  glDisable(GL_CULL_FACE);
  const GpuMesh* gpu = Upload(*quad_);
  glBindVertexArray(gpu->vao);
  // The quad's vertex array may have been used by a mesh batch, which enables locations 3 to 10. A
  // particle record feeds only 3 to 5, so the others are switched off.
  for (GLuint loc = 3; loc <= 10; ++loc) {
    if (loc <= 5) {
      glEnableVertexAttribArray(loc);
    } else {
      glDisableVertexAttribArray(loc);
    }
  }
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  for (const ParticleGroup& g : particleGroups_) {
    // A material whose systems have no live particles still has a group, with nothing to draw.
    if (g.count == 0) continue;
    const Material& m = *g.material;
    // An opaque material is drawn as transparent here, so particles never write depth.
    SetBlend(m.blend == BlendMode::Opaque ? BlendMode::Transparent : m.blend);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture.value));
    particle_.Set(Uniform::UseTexture, m.texture.value != nullptr ? 1 : 0);
    particle_.Set(Uniform::MaterialColor, m.color.ToVec4());
    particle_.Set(Uniform::MaterialEmission, Rgb(m.emissionColor));
    // The attribute pointers record whichever array buffer is bound, and uploading the quad may
    // have left its vertex buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const size_t base = g.first * sizeof(ParticleInstance);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleInstance, positionSize)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleInstance, color)));
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleInstance, rotation)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(g.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

// Draws into whatever framebuffer is bound. The members set here are read by the passes below, so
// their order matters; without a camera the frame is only cleared, to black.
void GlRenderer::DrawFrame(const Camera* camera, int width, int height, float time, RenderStats& stats) {
  // Reset before the early return, so a skipped frame reports zeros and not the previous counts.
  stats = RenderStats{};
  if (!ready_ || width <= 0 || height <= 0) return;
  time_ = time;
  glViewport(0, 0, width, height);
  glFrontFace(GL_CW);  // the world's triangles run clockwise seen from outside
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Must come before glClear, which leaves the depth buffer untouched while the mask is off.
  glDepthMask(GL_TRUE);
  const Skybox* sky = RenderSettings::GetSkybox();
  const bool drawSky = camera != nullptr && camera->clearMode == CameraClear::Skybox && sky != nullptr;
  const ColorRGBA bg = camera != nullptr ? camera->backgroundColor : ColorRGBA::Black();
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera == nullptr) return;

  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Mat4 view = camera->ViewMatrix();
  viewProj_ = camera->ProjectionMatrix(aspect) * view;
  cameraPos_ = camera->Owner().Position();
  const Light* sun = Light::Sun();
  // With no sun the shaders still receive a unit direction, but a black sun colour.
  sunDir_ = sun != nullptr ? sun->Direction() : math::Normalize(Vec3{0.3f, -1.0f, 0.4f});
  sunColor_ = sun != nullptr ? Rgb(sun->color) * sun->intensity : Vec3{0.0f};
  // Zero strength means no shadow, so the map and matrix of an earlier frame have no effect when
  // the shadow pass is skipped.
  shadowParams_ = Vec3{0.0f};
  if (sun != nullptr && sun->shadows != ShadowKind::None && sun->shadowStrength > 0.0f) {
    ShadowPass(*camera, aspect, *sun, stats);
  }
  // Bound even without a shadow pass, since the frame uniforms point the sampler at this unit in
  // any case. Unit 0 is then made active again for material textures.
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowDepth_);
  glActiveTexture(GL_TEXTURE0);

  queue_.Build(Frustum::FromMatrix(viewProj_), cameraPos_);
  stats.batches = static_cast<int>(queue_.Batches().size());
  stats.instances = static_cast<int>(queue_.Instances().size());
  stats.culled = static_cast<int>(queue_.CulledCount());
  // One upload serves both DrawBatches calls, which pick their own batches from the same queue.
  UploadInstances(instanceVbo_, instanceCapacity_, queue_.Instances());
  DrawBatches(false, stats);
  if (drawSky) DrawSky(viewProj_, stats);
  DrawBatches(true, stats);
  DrawParticles(viewProj_, view, stats);

  // Leave plain state for the interface pass that follows.
  SetBlend(BlendMode::Opaque);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace rs
