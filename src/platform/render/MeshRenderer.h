#pragma once
#include "platform/render/ActiveList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <memory>

namespace rs {

/// A renderer's own copy of a material: copying the renderer copies the instance too, so two
/// renderers never share one.
class MaterialInstance {
 public:
  MaterialInstance() = default;
  MaterialInstance(const MaterialInstance& other)
      : material_(other.material_ ? std::make_unique<Material>(*other.material_) : nullptr) {}
  MaterialInstance& operator=(const MaterialInstance&) = delete;
  Material* Get() const { return material_.get(); }
  void Reset(std::unique_ptr<Material> material = nullptr) { material_ = std::move(material); }

 private:
  std::unique_ptr<Material> material_;
};

/// Draws a mesh with a material at its object's pose. The material is shared (library asset)
/// until the first write through GetMaterial(), which gives this renderer its own instance.
/// Works headless: the instance and its colours exist without any GL.
class MeshRenderer : public Component {
  RS_COMPONENT(MeshRenderer)

 public:
  static void Describe(Fields<MeshRenderer>& f) { DescribeRenderer(f); }
  /// The renderer's fields, for the Describe of derived renderers too.
  template <class T>
  static void DescribeRenderer(Fields<T>& f) {
    f.Add("mesh", &MeshRenderer::mesh)
        .Add("material", &MeshRenderer::material)
        .Add("castShadows", &MeshRenderer::castShadows)
        .Add("receiveShadows", &MeshRenderer::receiveShadows);
  }

  AssetRef<Mesh> mesh;
  /// The shared material (designer data); see GetMaterial for per-renderer changes.
  AssetRef<Material> material;
  bool castShadows = true;
  bool receiveShadows = true;

  /// The mesh; nullptr for none (nothing drawn).
  const Mesh* GetMesh() const { return mesh.value; }
  /// `m` must outlive this renderer's use of it (library meshes live for the run).
  void SetMesh(const Mesh* m) { mesh.value = m; }

  /// The shared material; nullptr when none was set or the one set has been destroyed.
  const Material* SharedMaterial() const;
  /// Sets the shared material and drops this renderer's own instance, if any. May be another
  /// renderer's instance: if that one goes, this renderer falls back to the default material.
  void SetSharedMaterial(const Material* m);
  /// This renderer's own material instance, copied from the shared material on the first call
  /// (from the default material when there is none). Owned by the renderer, valid until the
  /// renderer is destroyed or SetSharedMaterial is called.
  Material& GetMaterial();
  bool HasMaterialInstance() const { return instance_.Get() != nullptr; }
  /// What is drawn: the instance, else the shared material, else the default material.
  const Material& DrawMaterial() const;

  /// Shorthands for GetMaterial().SetColor / DrawMaterial().GetColor.
  void SetColor(std::string_view property, const ColorRGBA& value) { GetMaterial().SetColor(property, value); }
  ColorRGBA GetColor(std::string_view property) const { return DrawMaterial().GetColor(property); }

  /// Drawable pieces: a plain renderer has one (its mesh at its object's pose).
  virtual size_t PartCount() const { return 1; }
  /// Mesh and local-to-world matrix of piece `index`; false when it draws nothing now.
  virtual bool Part(size_t index, const Mesh*& outMesh, Mat4& outMatrix) const;
  /// World-space box of piece `index` (empty when it draws nothing).
  Bounds PartBounds(size_t index) const;

  /// Every renderer that is active and enabled in the scene, for the renderer's walk.
  static const std::vector<MeshRenderer*>& ActiveRenderers();

  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;

 private:
  MaterialInstance instance_;
  RefBase sharedSet_;  // the material given to SetSharedMaterial, to notice when it dies
  ActiveSlot slot_;
};

}  // namespace rs
