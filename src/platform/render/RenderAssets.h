#pragma once
#include <string>

namespace rs {

class Material;
class Mesh;
class Skybox;
class Texture;

/// The library of shared render assets, loaded from the content folder on first use and kept
/// for the whole run (pointers stay valid until Clear). Main thread only.
///   materials: content/materials/<name>.json   skyboxes: content/skyboxes/<name>.json
///   meshes:    a procedural spec or content/meshes/<name>.obj
///   textures:  a procedural spec or an image file under content/ ("textures/wood.png")
/// A fault comes back as false/nullptr with a message naming the file and the field.
class RenderAssets {
 public:
  /// The content folder: set by the shell, else $ROLLSTACK_CONTENT, else "content".
  static void SetContentRoot(std::string root);
  static const std::string& ContentRoot();

  static const Material* FindMaterial(const std::string& name, std::string& error);
  static const Mesh* FindMesh(const std::string& spec, std::string& error);
  static const Skybox* FindSkybox(const std::string& name, std::string& error);
  static const Texture* FindTexture(const std::string& spec, std::string& error);

  /// The white lit material used where a renderer has none.
  static const Material& DefaultMaterial();
  /// The default sprite material of particle systems.
  static const Material& DefaultParticleMaterial();

  /// Forgets every loaded asset (tests only: pointers handed out before become invalid).
  static void Clear();
};

}  // namespace rs
