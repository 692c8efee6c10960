// rollstack-icons: renders every skin of the catalogue (the SkinController entries of the main
// scene) offscreen from its own model into an icon, content/ui/skins/<name>.png, the picture its
// `skinImage` names. A new skin gets its icon without a paint program.

#include "platform/data/ContentLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/shell/App.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The stage: a camera, a light and the stand the model is placed on.
constexpr const char* kStageScene = "scenes/skin_icon_stage.json";
constexpr const char* kStandName = "Stand";
// Frames before the shot: the figure takes its idle pose in the first ones.
constexpr int kFramesBeforeShot = 6;
constexpr int kAttempts = 4;

constexpr const char* kCatalogueScene = "scenes/main.json";

// One entry of the catalogue: the name its icon is filed under and the model it is taken from.
struct SkinEntry {
  std::string name;
  std::string model;
  std::string image;
};

void CollectSkins(const nlohmann::json& object, std::vector<SkinEntry>& skins) {
  if (!object.is_object()) return;
  if (auto components = object.find("components"); components != object.end() && components->is_array()) {
    for (const nlohmann::json& c : *components) {
      if (!c.is_object() || c.value("type", "") != "SkinController") continue;
      skins.push_back({c.value("name", ""), c.value("animatorTemplate", ""), c.value("skinImage", "")});
    }
  }
  if (auto children = object.find("children"); children != object.end() && children->is_array()) {
    for (const nlohmann::json& child : *children) CollectSkins(child, skins);
  }
}

// The catalogue in scene order; false with `error` when the scene cannot be read.
bool ReadCatalogue(const std::filesystem::path& scene, std::vector<SkinEntry>& skins, std::string& error) {
  std::ifstream in(scene);
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (!in || root.is_discarded() || !root.contains("objects") || !root["objects"].is_array()) {
    error = scene.string() + ": not a readable scene";
    return false;
  }
  for (const nlohmann::json& object : root["objects"]) CollectSkins(object, skins);
  for (size_t i = 0; i < skins.size(); ++i) {
    const std::string place = scene.string() + ": skin " + std::to_string(i);
    // The name becomes a file name: nothing that could leave the icon folder.
    if (skins[i].name.empty() || skins[i].name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
      error = place + ": the name \"" + skins[i].name + "\" is not a plain file name (a-z, 0-9, _ and -)";
      return false;
    }
    if (skins[i].model.empty()) {
      error = place + " (" + skins[i].name + "): no animatorTemplate to take the icon from";
      return false;
    }
  }
  return true;
}

// One window run per skin: the stage, the model on its stand, a shot of the last frame.
int RenderIcon(const std::string& data, const SkinEntry& skin, int size, const std::string& out) {
  rs::AppOptions options;
  options.dataDir = data;
  options.windowWidth = size;
  options.windowHeight = size;
  options.frames = kFramesBeforeShot;
  options.screenshotPath = out;
  options.logLevel = "warn";
  options.seed = 1;
  rs::App app(options);
  rs::ContentLibrary library(data);
  app.buildScene = [&](rs::Engine& engine, std::string& error) {
    rs::ContentLibrary::SetCurrent(&library);
    if (!library.LoadScene(kStageScene, engine.GetScene(), error)) return false;
    const rs::Template* model = library.LoadTemplate(skin.model, error);
    if (model == nullptr) return false;
    rs::SceneObject* stand = engine.GetScene().Find(kStandName);
    if (stand == nullptr) {
      error = library.DisplayPath(kStageScene) + ": no object \"" + kStandName + "\"";
      return false;
    }
    engine.GetScene().Instantiate(*model, stand);
    // The pose is taken at the start of the idle, not wherever real time has carried it: the
    // same model always gives the same icon.
    rs::Time::SetTimeScale(0.0f);
    return true;
  };
  app.onStop = [](rs::Engine&) { rs::ContentLibrary::SetCurrent(nullptr); };
  return app.Run(std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Renders an icon of every skin of the catalogue from its model into content/ui/skins.", "rollstack-icons"};
  std::string data = ROLLSTACK_DEFAULT_CONTENT;
  int size = 256;
  cli.add_option("--data", data, "The content folder")->capture_default_str();
  cli.add_option("--size", size, "Icon width and height in pixels")->check(CLI::Range(32, 1024))->capture_default_str();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      std::cout << cli.help();
      return 0;
    }
    std::cerr << "rollstack-icons: " << e.what() << "\n" << cli.help();
    return 2;
  }
  const std::filesystem::path outFolder = std::filesystem::path(data) / "ui" / "skins";
  std::error_code ec;
  std::filesystem::create_directories(outFolder, ec);
  if (ec) {
    std::cerr << "rollstack-icons: cannot create " << outFolder.string() << ": " << ec.message() << "\n";
    return 1;
  }
  std::vector<SkinEntry> skins;
  std::string error;
  if (!ReadCatalogue(std::filesystem::path(data) / kCatalogueScene, skins, error)) {
    std::cerr << "rollstack-icons: " << error << "\n";
    return 1;
  }
  if (skins.empty()) {
    std::cerr << "rollstack-icons: no SkinController entries in " << data << "/" << kCatalogueScene << "\n";
    return 1;
  }
  for (const SkinEntry& skin : skins) {
    const std::string out = (outFolder / (skin.name + ".png")).string();
    // Reopening the display straight after the last window closed can fail on a busy X server;
    // a few tries find it again.
    int status = 1;
    for (int attempt = 0; attempt < kAttempts && status != 0; ++attempt) status = RenderIcon(data, skin, size, out);
    if (status != 0) {
      std::cerr << "rollstack-icons: " << skin.name << " failed\n";
      return 1;
    }
    std::cout << "wrote " << out << "\n";
    const std::string image = "skins/" + skin.name;
    if (skin.image != image) {
      std::cout << "  note: skin \"" << skin.name << "\" shows \"" << skin.image << "\"; set its skinImage to \"" << image
                << "\" to use this icon\n";
    }
  }
  return 0;
}
