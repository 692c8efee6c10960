/*
 * Turns the main scene's JSON and the level files it lists into flat lists of names, then replays
 * the look of each level from them. Read walks from the scene to the GameManager component and the
 * Environments container, and fills a Settings through small JSON lookup helpers that report
 * failure by return value and an error text. A CampaignLook built from those Settings answers Next
 * for one level at a time. Next keeps the cycle positions and the last sky between calls, so its
 * answers depend on the levels asked for before.
 */
#include "kit/CampaignLook.h"

#include "platform/data/ContentLibrary.h"

#include <fstream>
#include <sstream>
#include <type_traits>

namespace rs {

namespace {

using Json = nlohmann::json;

constexpr const char* kMainScene = "scenes/main.json";
// Read collects the cycle's skies under this name and Next tests a level's lighting against it, so
// it has to match the content's spelling.
constexpr const char* kCycleMember = "GradientCycleMember";

bool ReadJson(const ContentLibrary& library, const std::string& relative, Json& doc, std::string& error) {
  std::ifstream in(library.FullPath(relative), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad syntax gives a discarded value instead of a throw, and comments in
  // the JSON are accepted. An empty file opens but does not parse, so it is reported as invalid
  // rather than missing.
  doc = in ? Json::parse(text.str(), nullptr, false, true) : Json();
  if (!in || doc.is_discarded()) {
    error = library.DisplayPath(relative) + (in ? ": not valid JSON" : ": missing file");
    return false;
  }
  return true;
}

// The scene object named `name` among the scene's top-level objects, or nullptr.
// The entry of the list `object[list]` whose `key` is `value`, or nullptr.
const Json* Entry(const Json& object, const char* list, const char* key, const std::string& value) {
  // The contains test must come first: operator[] on a const object requires the key to exist.
  if (!object.is_object() || !object.contains(list) || !object[list].is_array()) return nullptr;
  for (const Json& e : object[list]) {
    if (e.is_object() && e.value(key, "") == value) return &e;
  }
  return nullptr;
}

const Json* SceneObjectNamed(const Json& scene, const std::string& name) { return Entry(scene, "objects", "name", name); }

const Json* ComponentOf(const Json& object, const std::string& type) {
  return Entry(object, "components", "type", type);
}

// Takes `field` of the GameManager as a list of `T`, or says which field is wrong.
template <typename T>
bool ListOf(const Json& manager, const char* field, std::vector<T>& out, std::string& error) {
  // An absent field becomes null here and so fails the list test below.
  const Json list = manager.value(field, Json());
  if (!list.is_array()) {
    error = std::string("GameManager.") + field + ": expected a list";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // Integers must be written as such: 2.0 is refused for an int list.
    const bool fits = std::is_same_v<T, int> ? list[i].is_number_integer() : list[i].is_string();
    if (!fits) {
      error = std::string("GameManager.") + field + "[" + std::to_string(i) + "]: unexpected " + list[i].dump();
      return false;
    }
    out.push_back(list[i].get<T>());
  }
  return true;
}

}  // namespace

bool CampaignLook::Read(const ContentLibrary& library, Settings& s, std::string& error) {
  Json scene;
  if (!ReadJson(library, kMainScene, scene, error)) return false;
  const Json* hub = SceneObjectNamed(scene, "GameManager");
  const Json* manager = hub != nullptr ? ComponentOf(*hub, "GameManager") : nullptr;
  const Json* environments = SceneObjectNamed(scene, "Environments");
  const std::string where = library.DisplayPath(kMainScene) + ": ";
  if (manager == nullptr || environments == nullptr) {
    error = where + "needs the GameManager and the Environments objects";
    return false;
  }
  std::vector<std::string> levels;
  if (!ListOf(*manager, "levels", levels, error) ||
      !ListOf(*manager, "loopIndexEnvironmentAssignments", s.loopEnvironments, error)) {
    // ListOf knows only the field, so the file is put in front here; ReadJson's errors already
    // name theirs.
    error = where + error;
    return false;
  }
  s.lightingPeriod = manager->value("gradientCycleCount", 4);
  s.trackPeriod = manager->value("cycleTrackColorSchemeEveryNLevels", 8);
  for (const Json& scheme : manager->value("environmentLightingSchemes", Json::array())) {
    const std::string name = scheme.value("schemeName", "Default");
    const std::string sky = scheme.value("skyBox", "");
    // A cycle member goes into both lists, and cycleSkies keeps the order in which Next steps.
    if (name == kCycleMember) s.cycleSkies.push_back(sky);
    s.namedSkies.emplace_back(name, sky);
  }
  for (const Json& scheme : manager->value("trackColorSchemes", Json::array())) {
    if (scheme.value("includeInProgressionCycle", false)) s.cycleTracks.push_back(scheme.value("trackMaterial", ""));
  }
  // The environments are the children of the container, by index.
  Json container = *environments;
  // The container may only point to another file; that file's root object then supplies the
  // children.
  if (container.contains("instance")) {
    Json file;
    if (!ReadJson(library, container["instance"].get<std::string>(), file, error)) return false;
    container = file.value("object", Json::object());
  }
  // A nameless child still takes a place, because loopEnvironments refers to children by position.
  for (const Json& child : container.value("children", Json::array())) s.environments.push_back(child.value("name", ""));
  for (const std::string& level : levels) {
    Json doc;
    if (!ReadJson(library, level, doc, error)) return false;
    const Json* controller = doc.contains("object") ? ComponentOf(doc["object"], "LevelController") : nullptr;
    s.levelFiles.push_back(level);
    s.levelLighting.push_back(controller != nullptr ? controller->value("environmentLightingScheme", "Default")
                                                    : "Default");
  }
  // Next takes remainders by the sizes of these three lists, so none may be empty. The
  // environments may be, since Next checks that index.
  if (s.levelLighting.empty() || s.loopEnvironments.empty() || s.cycleTracks.empty()) {
    error = where + "GameManager needs levels, loopIndexEnvironmentAssignments and cycled track colour schemes";
    return false;
  }
  return true;
}

LevelLook CampaignLook::Next(int level) {
  const int n = level - 1;  // the user-facing index the cycles test
  const int count = static_cast<int>(settings_.levelLighting.size());
  // With 20 levels, level 21 gives n = 20: loop 1, and the first level's lighting again.
  const int loop = n / count;
  // Remembering the last n keeps a repeated request for the same level from stepping twice. Level
  // 1 has n = 0 and does not step.
  const auto steps = [n](int period, int& last) {
    if (n <= 0 || period <= 0 || n % period != 0 || n == last) return false;
    last = n;
    return true;
  };
  LevelLook look;
  const int loops = static_cast<int>(settings_.loopEnvironments.size());
  const int environment = settings_.loopEnvironments[static_cast<size_t>(loop % loops)];
  if (environment >= 0 && environment < static_cast<int>(settings_.environments.size())) {
    look.environment = settings_.environments[static_cast<size_t>(environment)];
  }
  const std::string& lighting = settings_.levelLighting[static_cast<size_t>(n % count)];
  if (lighting == kCycleMember && !settings_.cycleSkies.empty()) {
    // Tested only on levels that follow the cycle, so a multiple that falls on another level is
    // skipped, not made up later. With period 4, if level 5 names its own set, the next chance is
    // level 9.
    if (steps(settings_.lightingPeriod, lastLightingChange_)) {
      lightingMember_ = (lightingMember_ + 1) % static_cast<int>(settings_.cycleSkies.size());
    }
    look.lightingMember = lightingMember_;
    sky_ = settings_.cycleSkies[static_cast<size_t>(lightingMember_)];
  } else {
    // Every set of the name applies in turn; the last one wins.
    for (const auto& [name, sky] : settings_.namedSkies) {
      if (name == lighting) sky_ = sky;
    }
  }
  look.sky = sky_;
  // With period 8 and three schemes, levels 1 to 8 use scheme 0, 9 to 16 scheme 1, 17 to 24 scheme
  // 2, and level 25 returns to 0.
  if (steps(settings_.trackPeriod, lastTrackChange_)) {
    trackScheme_ = (trackScheme_ + 1) % static_cast<int>(settings_.cycleTracks.size());
  }
  look.trackScheme = trackScheme_;
  look.track = settings_.cycleTracks[static_cast<size_t>(trackScheme_)];
  return look;
}

}  // namespace rs
