#pragma once
#include "platform/render/GlShader.h"
#include "platform/render/RenderQueue.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

class Camera;
class Light;
class Material;
class Mesh;
class ParticleSystem;
class Texture;

/// Figures of the last frame drawn.
struct RenderStats {
  int drawCalls = 0;
  int batches = 0;
  int instances = 0;
  int culled = 0;
  int particles = 0;
  int shadowCasters = 0;
};

/// The GL side of the renderer: programs, uploaded meshes and textures, the shadow map, and
/// the passes of one frame (shadow, opaque, sky, transparent, particles). Every call needs the
/// context it was initialised in to be current. Main thread only.
class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool Init(std::string& error);
  /// Frees every GL object (call while the context is still current).
  void Release();
  bool Ready() const { return ready_; }

  /// Draws the scene seen by `camera` into the framebuffer bound now, `width` x `height` pixels.
  /// `time` drives the water, in seconds.
  void DrawFrame(const Camera* camera, int width, int height, float time, RenderStats& stats);

 private:
  struct GpuMesh {
    ObjectId id;
    uint32_t version = 0;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;
    int indexCount = 0;
  };
  struct ParticleInstance {
    Vec4 positionSize;
    Vec4 color;
    float rotation;
  };
  struct ParticleGroup {
    const Material* material;
    uint32_t first;
    uint32_t count;
  };

  const GpuMesh* Upload(const Mesh& mesh);
  unsigned int TextureFor(const Texture* texture);
  void SetFrameUniforms(const GlShader& shader) const;
  void ShadowPass(const Camera& camera, float aspect, const Light& sun, RenderStats& stats);
  void DrawBatches(bool transparent, RenderStats& stats);
  void DrawSky(const Mat4& viewProj, RenderStats& stats);
  void DrawParticles(const Mat4& viewProj, const Mat4& view, RenderStats& stats);
  void BindInstances(unsigned int buffer, uint32_t first, bool shadowOnly) const;
  void UploadInstances(unsigned int buffer, size_t& capacity, const std::vector<InstanceData>& data);

  bool ready_ = false;
  GlShader lit_;
  GlShader unlit_;
  GlShader water_;
  GlShader shadow_;
  GlShader sky_;
  GlShader particle_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, unsigned int> textures_;
  unsigned int whiteTexture_ = 0;
  unsigned int instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned int shadowInstanceVbo_ = 0;
  size_t shadowInstanceCapacity_ = 0;
  unsigned int particleVbo_ = 0;
  size_t particleCapacity_ = 0;
  unsigned int skyVao_ = 0;
  unsigned int shadowFbo_ = 0;
  unsigned int shadowDepth_ = 0;
  int shadowSize_ = 2048;

  RenderQueue queue_;
  RenderQueue shadowQueue_;
  std::vector<ParticleInstance> particles_;
  std::vector<ParticleGroup> particleGroups_;
  std::vector<uint32_t> particleGroupOf_;

  // Frame values shared by the passes.
  Mat4 viewProj_{1.0f};
  Mat4 lightViewProj_{1.0f};
  Vec3 cameraPos_{0.0f};
  Vec3 sunDir_{0.0f, -1.0f, 0.0f};
  Vec3 sunColor_{0.0f};
  Vec3 shadowParams_{0.0f};
  float time_ = 0.0f;
  const Mesh* quad_ = nullptr;
};

}  // namespace rs
