#pragma once
// Internal to the physics module: where Bullet's memory comes from.

namespace rs::detail {

/// Sends every Bullet allocation to a LibraryHeap of its own, so that shapes, objects and broadphase nodes
/// freed and made again in play reuse their blocks, and the allocation counter sees Bullet's
/// fetches (Bullet's classes allocate through btAlignedAlloc, never through operator new).
/// Installed before main, ahead of any Bullet object; calling it again does nothing.
class BulletHeap {
 public:
  static void Install();
};

}  // namespace rs::detail
