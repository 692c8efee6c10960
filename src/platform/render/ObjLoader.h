#pragma once
#include "platform/render/Mesh.h"

#include <string>
#include <string_view>

namespace rs {

/// Reads the Wavefront OBJ subset that modelling tools export for props: v, vt, vn and f
/// (polygons are fanned into triangles, negative indices count back). Files are in the usual
/// right-handed frame; the loader mirrors X so they appear in the world as they did in the tool.
/// Missing normals are computed per face.
class ObjLoader {
 public:
  /// Parses OBJ text; `source` names the file in messages ("content/meshes/rock.obj:12: ...").
  static bool Parse(std::string_view text, const std::string& source, Mesh& out, std::string& error);
  /// Reads and parses a file.
  static bool LoadFile(const std::string& path, Mesh& out, std::string& error);
};

}  // namespace rs
