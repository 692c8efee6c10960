#include "platform/physics/InternalEdgeInfo.h"

#include "platform/physics/CollisionMesh.h"
#include "platform/physics/CornerGrid.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace rs::detail {

namespace {
// Squared distance under which two corners may be one: far above Bullet's (1e-4)^2, so every pair
// of corners its pass calls shared is among those offered.
constexpr float kSameCorner = CornerGrid::kReach * CornerGrid::kReach;
constexpr uint32_t kNoLeaf = 0xffffffffu;

float Distance2(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

/// What btGenerateInternalEdgeInfo walks: the same triangles, but asked for the triangles near one
/// of them it offers only those that share two corners with it, in the order and under the box
/// test of the real tree. Bullet's pass asks about each triangle in turn, so the view follows it
/// with a counter and checks every question's box; a question it did not expect goes to the tree.
class SharedCornerView final : public btBvhTriangleMeshShape {
 public:
  SharedCornerView(btTriangleIndexVertexArray& arrays, btBvhTriangleMeshShape& tree, const CollisionMesh& mesh)
      : btBvhTriangleMeshShape(&arrays, true, false),
        tree_(tree),
        vertices_(mesh.Vertices()),
        indices_(mesh.Indices()),
        triangles_(static_cast<uint32_t>(mesh.TriangleCount())) {
    usable_ = RankLeaves() && FindTwins();
    if (usable_) ListIncidence();
  }

  bool Usable() const { return usable_; }

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override {
    const uint32_t a = next_++;
    if (strayed_ || a >= triangles_ || !IsBoxOf(a, aabbMin, aabbMax)) {
      strayed_ = true;
      tree_.processAllTriangles(callback, aabbMin, aabbMax);
      return;
    }
    const btQuantizedBvh& bvh = *tree_.getOptimizedBvh();
    unsigned short queryMin[3];
    unsigned short queryMax[3];
    bvh.quantizeWithClamp(queryMin, aabbMin, 0);
    bvh.quantizeWithClamp(queryMax, aabbMax, 1);
    GatherNeighbours(a);
    const btQuantizedBvhNode* nodes = &tree_.getOptimizedBvh()->getQuantizedNodeArray()[0];
    for (uint32_t b : candidates_) {
      const btQuantizedBvhNode& leaf = nodes[leafOf_[b]];
      if (!testQuantizedAabbAgainstQuantizedAabb(queryMin, queryMax, leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMax)) {
        continue;
      }
      // As the tree hands triangles over: corners scaled by the arrays' scaling (checked to be 1).
      btVector3 corners[3];
      for (int k = 0; k < 3; ++k) {
        const Vec3& v = vertices_[Index(b, k)];
        corners[k] = btVector3(v.x, v.y, v.z);
      }
      callback->processTriangle(corners, 0, static_cast<int>(b));
    }
  }

 private:
  uint32_t Index(uint32_t triangle, int k) const { return indices_[3 * triangle + static_cast<uint32_t>(k)]; }

  // Where each triangle's leaf sits in the tree's node array: the stackless walk reports leaves in
  // that order.
  bool RankLeaves() {
    btOptimizedBvh* bvh = tree_.getOptimizedBvh();
    const btStridingMeshInterface* arrays = tree_.getMeshInterface();
    if (bvh == nullptr || !bvh->isQuantized() || arrays->getNumSubParts() != 1 ||
        !(arrays->getScaling() == btVector3(1, 1, 1))) {
      return false;
    }
    leafOf_.assign(triangles_, kNoLeaf);
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    for (int i = 0; i < nodes.size(); ++i) {
      const btQuantizedBvhNode& node = nodes[i];
      if (!node.isLeafNode()) continue;
      const int t = node.getTriangleIndex();
      // The array's unused tail reads as leaves of triangle 0; the real leaf comes first.
      if (node.getPartId() == 0 && t >= 0 && static_cast<uint32_t>(t) < triangles_ && leafOf_[t] == kNoLeaf) {
        leafOf_[t] = static_cast<uint32_t>(i);
      }
    }
    return std::find(leafOf_.begin(), leafOf_.end(), kNoLeaf) == leafOf_.end();
  }

  // For every spot, the spots (itself included) close enough to be the same corner.
  bool FindTwins() {
    if (!grid_.Build(vertices_)) return false;
    const uint32_t count = grid_.SpotCount();
    twinStart_.assign(static_cast<size_t>(count) + 1, 0);
    twins_.reserve(static_cast<size_t>(count) + count / 4);
    for (uint32_t s = 0; s < count; ++s) {
      twinStart_[s] = static_cast<uint32_t>(twins_.size());
      grid_.ForEachSpotNear(s, [&](uint32_t t) {
        if (Distance2(grid_.Spot(s), grid_.Spot(t)) < kSameCorner) twins_.push_back(t);
      });
    }
    twinStart_[count] = static_cast<uint32_t>(twins_.size());
    return true;
  }

  // For every spot, the triangles with a corner on it (twice for a triangle that repeats it).
  void ListIncidence() {
    const size_t count = grid_.SpotCount();
    incidenceStart_.assign(count + 1, 0);
    for (uint32_t index : indices_) ++incidenceStart_[grid_.SpotOf(index) + 1];
    for (size_t s = 0; s < count; ++s) incidenceStart_[s + 1] += incidenceStart_[s];
    incidence_.resize(indices_.size());
    std::vector<uint32_t> fill(incidenceStart_.begin(), incidenceStart_.end() - 1);
    for (uint32_t t = 0; t < triangles_; ++t) {
      for (int k = 0; k < 3; ++k) incidence_[fill[grid_.SpotOf(Index(t, k))]++] = t;
    }
    seenBy_.assign(triangles_, kNoLeaf);
    pairs_.assign(triangles_, 0);
  }

  // The triangles with two pairs of corners on `a`'s (Bullet's test for a shared edge, with a wider
  // reach), in the order of their leaves.
  void GatherNeighbours(uint32_t a) const {
    touched_.clear();
    for (int k = 0; k < 3; ++k) {
      const uint32_t spot = grid_.SpotOf(Index(a, k));
      for (uint32_t w = twinStart_[spot]; w < twinStart_[spot + 1]; ++w) {
        const uint32_t twin = twins_[w];
        for (uint32_t i = incidenceStart_[twin]; i < incidenceStart_[twin + 1]; ++i) {
          const uint32_t b = incidence_[i];
          if (b == a) continue;
          if (seenBy_[b] != a) {
            seenBy_[b] = a;
            pairs_[b] = 0;
            touched_.push_back(b);
          }
          ++pairs_[b];
        }
      }
    }
    candidates_.clear();
    for (uint32_t b : touched_) {
      if (pairs_[b] >= 2) candidates_.push_back(b);
    }
    std::sort(candidates_.begin(), candidates_.end(), [&](uint32_t l, uint32_t r) { return leafOf_[l] < leafOf_[r]; });
  }

  // The box Bullet's pass asks with for triangle `t`: the corners' minimum and maximum.
  bool IsBoxOf(uint32_t t, const btVector3& aabbMin, const btVector3& aabbMax) const {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = vertices_[Index(t, k)];
      const btVector3 p(v.x, v.y, v.z);
      lo.setMin(p);
      hi.setMax(p);
    }
    return lo.x() == aabbMin.x() && lo.y() == aabbMin.y() && lo.z() == aabbMin.z() && hi.x() == aabbMax.x() &&
           hi.y() == aabbMax.y() && hi.z() == aabbMax.z();
  }

  btBvhTriangleMeshShape& tree_;
  const std::vector<Vec3>& vertices_;
  const std::vector<uint32_t>& indices_;
  const uint32_t triangles_;
  std::vector<uint32_t> leafOf_;
  CornerGrid grid_;
  std::vector<uint32_t> twinStart_;
  std::vector<uint32_t> twins_;
  std::vector<uint32_t> incidenceStart_;
  std::vector<uint32_t> incidence_;
  bool usable_ = false;
  // Scratch of GatherNeighbours.
  mutable std::vector<uint32_t> seenBy_;
  mutable std::vector<uint32_t> pairs_;
  mutable std::vector<uint32_t> touched_;
  mutable std::vector<uint32_t> candidates_;
  mutable uint32_t next_ = 0;
  mutable bool strayed_ = false;
};

}  // namespace

std::unique_ptr<btTriangleIndexVertexArray> TriangleArraysOf(const CollisionMesh& mesh) {
  // Bullet reads the triangles in place: the mesh is immutable and outlives what reads it.
  auto arrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.TriangleCount()),
      reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.Indices().data())), 3 * static_cast<int>(sizeof(uint32_t)),
      static_cast<int>(mesh.Vertices().size()), const_cast<btScalar*>(&mesh.Vertices().data()->x),
      static_cast<int>(sizeof(Vec3)));
  // A shape over arrays without bounds measures them by six walks over every triangle; the bounds
  // are the corners' extremes (a triangle mesh has no margin then), the same numbers.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (uint32_t index : mesh.Indices()) {
    const Vec3& v = mesh.Vertices()[index];
    const btVector3 p(v.x, v.y, v.z);
    lo.setMin(p);
    hi.setMax(p);
  }
  arrays->setPremadeAabb(lo, hi);
  return arrays;
}

void GenerateInternalEdgeInfo(btBvhTriangleMeshShape& shape, const CollisionMesh& mesh, btTriangleInfoMap& edges) {
  auto arrays = TriangleArraysOf(mesh);
  SharedCornerView view(*arrays, shape, mesh);
  if (view.Usable()) {
    btGenerateInternalEdgeInfo(&view, &edges);
    shape.setTriangleInfoMap(&edges);
  } else {
    btGenerateInternalEdgeInfo(&shape, &edges);
  }
}

}  // namespace rs::detail
