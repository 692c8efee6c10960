#include "GameFiles.h"
#include "GameRuntime.h"
#include "KitCommands.h"
#include "ShellTools.h"
#include "SoakCommand.h"
#include "platform/shell/App.h"
#include "platform/shell/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
  // The level kit's commands take options of their own and hand the game's on.
  if (auto exitCode = rs::RunKitCommand(argc, argv)) return *exitCode;
  if (auto exitCode = rs::RunSoakCommand(argc, argv)) return *exitCode;

  rs::AppOptions options;
  options.version = ROLLSTACK_VERSION;
  options.dataDir = ROLLSTACK_DEFAULT_CONTENT;
  // The whole command line is read and its files checked before anything is opened.
  if (auto exitCode = rs::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *exitCode;
  if (auto exitCode = rs::CheckGameFiles(options, std::cerr)) return *exitCode;
  if (!options.command.empty()) return rs::RunShellTool(options, std::cout, std::cerr);

  rs::GameRuntime runtime(options);
  rs::App app(options);
  // A demo runs on its own; everything else is the game.
  if (options.demo.empty()) runtime.Attach(app);
  const int status = app.Run(std::cerr);
  return status != 0 ? status : runtime.FinalStatus(std::cerr);
}
