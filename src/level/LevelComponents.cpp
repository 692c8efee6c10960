/*
 * Hooks the level code into the platform: component types go to the type registry, and the content
 * library gets a callback that rewrites a compact-track document in place through TrackNotation,
 * with failures reported through `error`.
 */
#include "level/LevelComponents.h"

#include "level/LevelController.h"
#include "level/TrackMeshBuilder.h"
#include "level/TrackNotation.h"
#include "level/TrackPartController.h"
#include "platform/data/ContentLibrary.h"

#include <string>

namespace rs {

namespace {

// Level files with a compact track are expanded as they are read.
bool ExpandCompactTrack(const ContentLibrary& library, const std::string& displayName, nlohmann::json& doc,
                        std::string& error) {
  // True here means nothing to expand: the document passes unchanged and no kit is requested.
  if (!TrackNotation::Has(doc)) return true;
  const TrackKit* kit = TrackNotation::KitOf(library, error);
  return kit != nullptr && TrackNotation::Expand(*kit, displayName, doc, error);
}

}  // namespace

void RegisterLevelComponents() {
  ContentLibrary::SetDocumentExpander(ExpandCompactTrack);
  TypeRegistry::Register<LevelController>();
  TypeRegistry::Register<TrackPartController>();
  TypeRegistry::Register<TrackMeshBuilder>();
}

}  // namespace rs
