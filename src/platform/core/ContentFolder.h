#pragma once
#include <string>

namespace rs {

/// The content folder that asset libraries (materials, meshes, sprites, sounds) read from: what
/// the app set (--data), else $ROLLSTACK_CONTENT, else "content" under the working directory.
class ContentFolder {
 public:
  static const std::string& Get();
  static void Set(std::string folder);
};

}  // namespace rs
