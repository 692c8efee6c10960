#include "platform/shell/App.h"
#include "platform/shell/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
  rs::AppOptions options;
  options.version = ROLLSTACK_VERSION;
  options.dataDir = ROLLSTACK_DEFAULT_CONTENT;
  if (auto exitCode = rs::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *exitCode;

  rs::App app(options);
  // The game's start-up (preference store, SDKs, journal) and its scene hook in here:
  // app.onStart, app.buildScene, app.onStop.
  return app.Run(std::cerr);
}
