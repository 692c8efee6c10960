#include "GameRuntime.h"
#include "platform/shell/App.h"
#include "platform/shell/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
  if (auto exitCode = rs::RunShellTool(argc, argv)) return *exitCode;

  rs::AppOptions options;
  options.version = ROLLSTACK_VERSION;
  options.dataDir = ROLLSTACK_DEFAULT_CONTENT;
  if (auto exitCode = rs::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *exitCode;

  rs::GameRuntime runtime(options);
  rs::App app(options);
  // A demo runs on its own; everything else is the game.
  if (options.demo.empty()) runtime.Attach(app);
  return app.Run(std::cerr);
}
