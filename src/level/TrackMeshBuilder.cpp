/*
 * Sweeps cross sections along a list of track pieces and hands the result to the renderer and
 * collider on the same object. The builder's values are turned into a text key, and a cache shared
 * by all builders returns the geometry for that key, making it the first time. The Prepare methods
 * fill the same cache ahead of time, so a later OnCreate with equal values only has to look it up.
 */
#include "level/TrackMeshBuilder.h"

#include "level/TrackSweep.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace rs {

namespace {

// The renderer gets a plain pointer to `mesh`, so the cache must keep owning it for as long as a
// renderer uses it. `collision` is shared with the colliders and may be null.
struct SharedGeometry {
  std::unique_ptr<Mesh> mesh;
  std::shared_ptr<const CollisionMesh> collision;
};

// Every value that changes the swept shape must go into the key, or two different tracks would
// share one mesh. %a writes floats exactly, so widths that differ only in the last bit still get
// separate keys.
std::string KeyOf(const TrackMeshBuilder& b) {
  std::string key = std::to_string(static_cast<int>(b.section));
  char part[160];
  std::snprintf(part, sizeof part, "|%a,%a,%a,%a", b.width, b.thickness, b.railWidth, b.railHeight);
  key += part;
  for (const TrackPieceRecord& p : b.pieces) {
    std::snprintf(part, sizeof part, "|%a,%a,%a,%a,%a", p.length, p.turnDegrees, p.startGrade, p.grade,
                  p.gradeTransition);
    key += part;
  }
  return key;
}

// Sections are measured from the centre line and the driving surface. With width 5, rail width
// 0.3, thickness 0.5 and rail height 0.6, the left rail runs from -2.8 to -2.5 across and from
// -0.5 to 0.6 in height.
TrackSweep Sweep(const TrackMeshBuilder& b) {
  std::vector<TrackPieceShape> shapes;
  for (const TrackPieceRecord& p : b.pieces) shapes.push_back(p.Shape());
  const float half = b.width * 0.5f;
  const TrackCrossSection platform{-half, half, -b.thickness, 0.0f};
  const TrackCrossSection railLeft{-half - b.railWidth, -half, -b.thickness, b.railHeight};
  const TrackCrossSection railRight{half, half + b.railWidth, -b.thickness, b.railHeight};
  TrackSweep sweep;
  switch (b.section) {
    case TrackSweepSection::Platform: sweep.Add(shapes, platform); break;
    case TrackSweepSection::RailLeft: sweep.Add(shapes, railLeft); break;
    case TrackSweepSection::RailRight: sweep.Add(shapes, railRight); break;
    case TrackSweepSection::Surface: sweep.Add(shapes, {platform, railLeft, railRight}); break;
  }
  return sweep;
}

// Track geometry lives for the run, like the library's procedural meshes: a level loaded again
// finds its shapes already made.
const SharedGeometry& GeometryFor(const TrackMeshBuilder& b) {
  // Entries are not removed, and a std::map does not move its elements on insertion, so returned
  // references stay valid while other shapes are added.
  static std::map<std::string, SharedGeometry> cache;
  const std::string key = KeyOf(b);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  TrackSweep sweep = Sweep(b);
  SharedGeometry g;
  g.mesh = std::make_unique<Mesh>();
  g.mesh->name = "track sweep";
  sweep.ToMesh(*g.mesh);
  std::string error;
  g.collision = CollisionMesh::Create(sweep.TakeVertices(), sweep.TakeIndices(), error);
  return cache.emplace(key, std::move(g)).first->second;
}

}  // namespace

void TrackPieceRecord::Describe(Fields<TrackPieceRecord>& f) {
  f.Add("length", &TrackPieceRecord::length)
      .Add("turnDegrees", &TrackPieceRecord::turnDegrees)
      .Add("startGrade", &TrackPieceRecord::startGrade)
      .Add("grade", &TrackPieceRecord::grade)
      .Add("gradeTransition", &TrackPieceRecord::gradeTransition);
}

void TrackMeshBuilder::Describe(Fields<TrackMeshBuilder>& f) {
  f.Add("pieces", &TrackMeshBuilder::pieces)
      .Add("section", &TrackMeshBuilder::section)
      .Add("width", &TrackMeshBuilder::width)
      .Add("thickness", &TrackMeshBuilder::thickness)
      .Add("railWidth", &TrackMeshBuilder::railWidth)
      .Add("railHeight", &TrackMeshBuilder::railHeight);
}

// The result is ignored on purpose: the call is made to fill the cache.
void TrackMeshBuilder::PrepareGeometry() const {
  if (!pieces.empty()) GeometryFor(*this);
}

// False means "call again". With no pieces, no MeshCollider or no collision mesh there is nothing
// to prepare, so those cases report true and a caller that loops until done will stop.
bool TrackMeshBuilder::PrepareCollider() const {
  if (pieces.empty() || GetComponent<MeshCollider>() == nullptr) return true;
  const SharedGeometry& g = GeometryFor(*this);
  return g.collision == nullptr || g.collision->PrepareForColliders();
}

// Without pieces the renderer and the collider keep whatever mesh they have.
void TrackMeshBuilder::OnCreate() {
  if (pieces.empty()) return;
  const SharedGeometry& g = GeometryFor(*this);
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(g.mesh.get());
  if (auto* collider = GetComponent<MeshCollider>()) collider->SetMesh(g.collision);
}

}  // namespace rs
