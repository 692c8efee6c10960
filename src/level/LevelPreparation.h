#pragma once
#include <cstddef>
#include <vector>

namespace rs {

class Template;
class TrackMeshBuilder;

/// The lasting part of a level's first load, done ahead a piece at a time: the track geometry its
/// builders sweep and the physics structures of their colliders, which stay made for the run. The
/// game steps it in idle frames (the spinner, the start screen before the first touch, the result
/// screen while its buttons wait), so a load of the level finds them made; a load that comes first
/// makes what is left, as before.
class LevelPreparation {
 public:
  /// Starts on `level`; nothing to do for a level prepared in full before.
  void Begin(const Template& level);
  /// Does the next pieces (sweeps, colliders' structures) for about two milliseconds, at least one;
  /// false when nothing was left.
  bool Step();
  /// Drops what is left (the level's load does it).
  void Clear();
  bool Pending() const { return level_ != nullptr; }

 private:
  const Template* level_ = nullptr;
  std::vector<const TrackMeshBuilder*> builders_;
  size_t next_ = 0;
  std::vector<const Template*> prepared_;
};

}  // namespace rs
