#pragma once
#include <string>

#include "platform/sdk/AdsMode.h"
#include "platform/sdk/DesktopPublisher.h"
#include "platform/sdk/SimulatedAdMediation.h"

namespace rs {

/// How the desktop SDKs behave, from the command line (flag names in brackets).
struct SdkOptions {
  /// The publisher: `startDelaySeconds` [--publisher-delay S], `failName` [--publisher-fail NAME].
  /// Its `headless` and, when empty, `dataFolder` are taken from the fields below.
  DesktopPublisherDef publisher;
  /// The ad network's fault mode [--ads MODE]; see AdsMode.h for the names.
  AdsMode adsMode = AdsMode::Normal;
  /// Who answers the simulated videos [--videos accept|decline]; Player leaves it to the overlay.
  AdViewer adViewer = AdViewer::Player;
  /// The ad network's timings (load, video length, late reward, flapping).
  AdTimingDef adTiming;
  /// The haptics support query's answer.
  bool hapticsSupported = true;
  /// The event file; empty keeps the events in memory (lost at exit, with a warning). Put it
  /// beside the preferences: EventsPathBeside(preferences path). The built-in privacy page is
  /// written to the same folder.
  std::string analyticsDbPath;
  /// Without a rating dialog to draw, the prompt closes by itself this many real seconds later.
  double ratingAutoCloseSeconds = 1.0;
  /// No window: no browser, no rumble devices, overlays run on the clock alone.
  bool headless = true;
};

/// "events.sqlite" in the folder of `preferencesPath` (the preference store's file).
std::string EventsPathBeside(const std::string& preferencesPath);

}  // namespace rs
