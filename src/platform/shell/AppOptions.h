#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rs {

/// What the command line asked for. The caller fills the defaults it knows (version, content
/// folder) before parsing.
struct AppOptions {
  /// No window, no GL context, no audio device; frames run as fast as the CPU allows on the
  /// simulated clock.
  bool headless = false;
  /// Stop after this many frames (0: no frame limit).
  int frames = 0;
  /// Stop after this many seconds of real time (simulated when headless; 0: no time limit).
  double seconds = 0.0;
  /// Seed of rs::Random; none means one from the clock (printed in the log).
  std::optional<uint64_t> seed;
  /// The preference store file ("" for the default place).
  std::string prefsPath;
  /// The content folder.
  std::string dataDir;
  int windowWidth = 540;
  int windowHeight = 1170;
  bool fullscreen = false;
  /// Write the last frame here as a PNG ("" for none).
  std::string screenshotPath;
  /// The demo scene to run ("" for the game, or the default demo while there is none).
  std::string demo;
  std::string logLevel = "info";
  /// Write every SDK call and notification, preference write, sound and haptic here ("" for none).
  std::string journalPath;
  /// Seconds before the publisher reports that it is loaded and ready (none: its default).
  std::optional<double> publisherDelay;
  /// Make the publisher's start-up fail with this error name ("" for success).
  std::string publisherFail;
  /// The simulated ad network's fault mode (see the README).
  std::string adsMode = "normal";
  /// Replay pointer events from this script ("" for live input) / record live input to it.
  std::string inputScript;
  std::string recordScript;
  /// Start on this user-facing level number (1-based; none: the stored progression).
  std::optional<int> level;
  /// Draw collider outlines.
  bool physicsDebug = false;
  /// A development run: the ad broker simulates its videos from its test switches.
  bool editor = false;
  /// Who answers the simulated ad video: "" the player (headless: it plays to its end), "accept"
  /// (watched to the end, rewarded), "decline" (closed early, no reward).
  std::string videos;
  std::string version = "0.0.0";
  /// The subcommand ("prefs", "events"; "" for the game or a demo) and the words after it.
  std::string command;
  std::vector<std::string> commandArgs;
};

}  // namespace rs
