#pragma once
#include "platform/core/Math.h"

#include <cstddef>
#include <vector>

namespace rs {

/// One end of a debug line: world position and colour.
struct DebugLineVertex {
  Vec3 position{0.0f};
  ColorRGBA color = ColorRGBA::White();
};

/// The line segments of one frame's debug view (collider outlines), in world units. Filled anew
/// every frame; the storage is kept between frames, so a steady view allocates nothing once it
/// has grown to its size. Main thread.
class DebugLines {
 public:
  DebugLines() { vertices_.reserve(2 * 4096); }

  void Add(const Vec3& from, const Vec3& to, const ColorRGBA& color) {
    vertices_.push_back({from, color});
    vertices_.push_back({to, color});
  }
  void Clear() { vertices_.clear(); }
  bool Empty() const { return vertices_.empty(); }
  /// Segments added since the last Clear.
  size_t Count() const { return vertices_.size() / 2; }
  /// Two vertices per segment, in the order added.
  const std::vector<DebugLineVertex>& Vertices() const { return vertices_; }

 private:
  std::vector<DebugLineVertex> vertices_;
};

}  // namespace rs
