/*
 * Reads the game's level list out of the main scene's JSON and examines levels without running
 * them. For one level, the file is built as a template to get its controller's settings, then
 * parsed again as track notation to get the geometry. The layout is tested against the water
 * height and the ball's sideways reach, and finally tallied into figures. Nothing is kept between
 * calls: faults go as text into the caller's vector, and the water height is read from the scene
 * again for each level checked.
 */
#include "kit/LevelSurvey.h"

#include "level/LevelController.h"
#include "level/TrackFeatureKinds.h"
#include "level/TrackNotation.h"
#include "platform/data/ContentLibrary.h"
#include "platform/scene/Template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rs {

namespace {

using Json = nlohmann::json;

// Both the level list and the water height come from this one scene.
constexpr const char* kMainScene = "scenes/main.json";
// The ball must clear the water with its whole stack base: a surface this close is under water.
constexpr float kWaterClearance = 0.5f;

bool ReadJson(const ContentLibrary& library, const std::string& relative, Json& doc, std::string& error) {
  std::ifstream in(library.FullPath(relative), std::ios::binary);
  if (!in) {
    error = library.DisplayPath(relative) + ": missing file";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The two flags turn exceptions off and allow comments in the file, so a syntax error comes back
  // as a discarded value, which has to be tested before doc is used.
  doc = Json::parse(text.str(), nullptr, false, true);
  if (doc.is_discarded()) {
    error = library.DisplayPath(relative) + ": not valid JSON";
    return false;
  }
  return true;
}

std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  return text;
}

// The height of the main scene's water plane.
float WaterHeight(const ContentLibrary& library) {
  Json scene;
  std::string error;
  // Without a readable scene or a Water object the height is so low that no real track surface
  // falls under it, so the water check finds nothing.
  if (!ReadJson(library, kMainScene, scene, error) || !scene.contains("objects")) return -1e9f;
  for (const Json& o : scene["objects"]) {
    if (o.is_object() && o.value("name", "") == "Water" && o.contains("position") && o["position"].is_array() &&
        o["position"].size() == 3 && o["position"][1].is_number()) {
      return o["position"][1].get<float>();
    }
  }
  return -1e9f;
}

// Coins a row lays: its positions (less those of its "off" runs) times the coins of its pattern.
int CoinsOfRow(const Json& row) {
  const int positions = row.value("count", 0);
  const int on = row.value("on", 0);
  const int off = std::max(1, row.value("off", 3));
  int laid = positions;
  if (on > 0) {
    laid = 0;
    // A run of on coins and then off gaps repeats along the row. With count 10, on 2 and off 3 the
    // period is 5, so positions 0, 1, 5 and 6 are laid: 4 coins, or 12 with the "Filled" pattern.
    // Without a positive on the row has no gaps.
    for (int i = 0; i < positions; ++i) laid += (i % (on + off)) < on ? 1 : 0;
  }
  const std::string pattern = row.value("pattern", "Default");
  const int across = pattern == "Filled" ? 3 : pattern == "FilledDense" ? 5 : 1;
  return laid * across;
}

// Coins stand on both edges, hence the + 1 after each division; the 1e-3 keeps a quotient that
// rounds to just under a whole number from losing a line. Width 3, spacing 1.5 and length 6 give 3
// columns and 5 rows, 15 coins. A spacing of zero or less lays none and avoids the division.
int CoinsOfGrid(const Json& grid, float length) {
  const float spacing = grid.value("spacing", 1.5f);
  if (spacing <= 0.0f) return 0;
  const int columns = static_cast<int>(std::floor(grid.value("width", 3.0f) / spacing + 1e-3f)) + 1;
  const int rows = static_cast<int>(std::floor(length / spacing + 1e-3f)) + 1;
  return columns * rows;
}

}  // namespace

bool LevelSurvey::ReadLevelList(const ContentLibrary& library, std::vector<LevelFile>& levels, std::string& error) {
  Json scene;
  if (!ReadJson(library, kMainScene, scene, error)) return false;
  const Json* manager = nullptr;
  if (scene.contains("objects") && scene["objects"].is_array()) {
    for (const Json& o : scene["objects"]) {
      if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
      for (const Json& c : o["components"]) {
        // The pointer refers into scene, which must stay alive and unchanged while manager is
        // used. If several components match, the last one wins.
        if (c.is_object() && c.value("type", "") == "GameManager") manager = &c;
      }
    }
  }
  if (manager == nullptr) {
    error = library.DisplayPath(kMainScene) + ": no GameManager component";
    return false;
  }
  for (const char* field : {"levels", "bonusLevels"}) {
    // A missing list reads as an empty array, so a scene may have only one of the two.
    const Json& list = manager->value(field, Json::array());
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) {
        error = library.DisplayPath(kMainScene) + ": GameManager." + field + "[" + std::to_string(i) +
                "]: expected a level file";
        return false;
      }
      // Entries are appended and numbering restarts at 1 for the bonus list. The caller should
      // pass an empty vector, since the emptiness test below looks at the whole of it.
      levels.push_back(LevelFile{list[i].get<std::string>(), std::string(field) == "bonusLevels",
                                 static_cast<int>(i) + 1});
    }
  }
  if (levels.empty()) {
    error = library.DisplayPath(kMainScene) + ": GameManager lists no levels";
    return false;
  }
  return true;
}

LevelFigures LevelSurvey::Figures(const TrackLayout& layout, float cruiseSpeed) {
  LevelFigures figures;
  figures.parts = static_cast<int>(layout.parts.size());
  figures.length = layout.length;
  for (const TrackFeatureLayout& f : layout.features) {
    ++figures.features[f.type];
    if (f.type == "coins") figures.coins += CoinsOfRow(f.entry);
    if (f.type == "coinGrid") figures.coins += CoinsOfGrid(f.entry, f.length);
    if (f.type == "pickup") ++figures.pickups;
    // A chest counts by what it holds: one with three items adds 3 here, while the feature tally
    // above gains 1.
    if (f.type == "chest") figures.pickups += static_cast<int>(f.entry.value("items", Json::array()).size());
  }
  // Pieces count by their template: "swing_bridge", "elevator", "open_span".
  for (const TrackPartLayout& part : layout.parts) {
    // The file name without folder or extension becomes the key, in the same map as the feature
    // types.
    if (part.kind == "piece") ++figures.features[std::filesystem::path(part.pieceTemplate).stem().string()];
  }
  figures.expectedSeconds = cruiseSpeed > 0.0f ? layout.length / cruiseSpeed : 0.0f;
  return figures;
}

void LevelSurvey::CheckLayout(const TrackLayout& layout, const TrackKit& kit, bool water, float waterY,
                              std::vector<std::string>& problems) {
  // With water at -2, a surface below -1.5 is reported. Only the first such part is named, so one
  // long dip gives one message.
  if (water && layout.lowestSurface < waterY + kWaterClearance) {
    // Find the first part that dips: the designer wants to know where.
    for (size_t i = 0; i < layout.parts.size(); ++i) {
      const TrackPartLayout& part = layout.parts[i];
      if (std::min(part.start.position.y, part.end.position.y) < waterY + kWaterClearance) {
        problems.push_back(layout.file + ": track[" + std::to_string(i) + "]: its surface (down to " +
                           Num(std::min(part.start.position.y, part.end.position.y)) +
                           ") is not above the water (at " + Num(waterY) + "): raise the start or flatten the slopes");
        break;
      }
    }
  }
  // Lanes count from the centre line to both sides. With a steering reach of 1.5 and a touch
  // radius of 0.5, lane -1.9 passes and 2.1 is reported; the small tolerance below lets a lane
  // exactly on the limit pass despite rounding.
  const float reach = kit.steeringReach + kit.touchRadius;
  for (const TrackFeatureLayout& f : layout.features) {
    if (f.kind == nullptr || !f.kind->mustBeReachable) continue;
    if (std::fabs(f.lane) > reach + 1e-4f) {
      problems.push_back(layout.file + ": track[" + std::to_string(f.part) + "]: features[" + std::to_string(f.index) +
                         "].lane: " + Num(f.lane) + " is out of the ball's reach (" + Num(reach) +
                         " either side of the centre line)");
    }
  }
}

// A step that later ones depend on ends the check when it fails, leaving figures untouched. A
// wrong bonus flag or a layout fault is only noted, so figures are still filled in for such a
// level.
void LevelSurvey::Check(ContentLibrary& library, const LevelFile& level, LevelFigures& figures,
                        std::vector<std::string>& problems) {
  std::string error;
  const Template* built = library.LoadTemplate(level.file, error);
  if (built == nullptr) {
    problems.push_back(error);
    return;
  }
  const LevelController* controller = built->Root().GetComponent<LevelController>();
  if (controller == nullptr) {
    problems.push_back(library.DisplayPath(level.file) + ": the root carries no LevelController");
    return;
  }
  if (controller->isBonusLevel != level.bonus) {
    problems.push_back(library.DisplayPath(level.file) + ": isBonusLevel is " +
                       (controller->isBonusLevel ? "true" : "false") + " but the GameManager lists it as a " +
                       (level.bonus ? "bonus" : "normal") + " level");
  }
  TrackLayout layout;
  if (!TrackNotation::ParseFile(library, level.file, layout, error)) {
    problems.push_back(error);
    return;
  }
  const TrackKit* kit = TrackNotation::KitOf(library, error);
  if (kit == nullptr) {
    problems.push_back(error);
    return;
  }
  CheckLayout(layout, *kit, controller->enableWater, WaterHeight(library), problems);
  // On the first pass the ball keeps close to the level's speed floor, else the player's own.
  const float floor = controller->OverrideGlobalMinimumVelocity > 0.0f ? controller->OverrideGlobalMinimumVelocity : 3.0f;
  // The estimate is length over this speed: a track of 120 at the fallback speed of 3 takes 40
  // seconds.
  figures = Figures(layout, floor);
}

}  // namespace rs
