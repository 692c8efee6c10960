#pragma once
#include <string>

namespace rs {

class Scene;

/// Registers the demo scenes below with DemoRegistry (safe to call more than once).
void RegisterBuiltInDemos();

/// "ui": the level screen of a phone game: HUD, title, result card with a big button, hint.
bool BuildUiDemo(Scene& scene, std::string& error);
/// "widgets": the gift chest filling, the skins grid, settings toggles and a spinner.
bool BuildWidgetsDemo(Scene& scene, std::string& error);
/// "sdk": the simulated rewarded video over the ui demo; closing it shows the rating dialog.
bool BuildSdkScreensDemo(Scene& scene, std::string& error);
/// "sounds": one button per sound event; each plays its clip.
bool BuildSoundsDemo(Scene& scene, std::string& error);

}  // namespace rs
