/*
 * Finds the requested subcommand in a small table and lets the matching function do the work. The
 * wrappers give tools with different parameters one signature, so a new tool takes a wrapper and a
 * table row. The log level is set before the lookup, so it already holds when a tool starts.
 */
#include "ShellTools.h"

#include "GameFiles.h"
#include "platform/core/Log.h"
#include "platform/sdk/EventsTool.h"
#include "platform/sdk/SdkOptions.h"
#include "platform/shell/App.h"
#include "platform/store/PrefsTool.h"

namespace rs {

namespace {

struct Tool {
  const char* name;
  int (*run)(const std::string& prefsPath, const AppOptions& options, std::ostream& out, std::ostream& err);
};

int Prefs(const std::string& prefsPath, const AppOptions& options, std::ostream& out, std::ostream& err) {
  return RunPrefsTool(prefsPath, options.commandArgs, out, err);
}

// The options stay unnamed because this tool needs only the events path, derived from the store's;
// the parameter is there to fit Tool::run.
int Events(const std::string& prefsPath, const AppOptions&, std::ostream& out, std::ostream& err) {
  return RunEventsTool(EventsPathBeside(prefsPath), out, err);
}

constexpr Tool kTools[] = {{"prefs", Prefs}, {"events", Events}};

}  // namespace

int RunShellTool(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // A tool's log shows only what goes wrong, unless --log-level asks for more.
  log::Init(options.logLevel == "info" ? "warn" : options.logLevel);
  for (const Tool& tool : kTools) {
    if (options.command == tool.name) return tool.run(StorePathOf(options), options, out, err);
  }
  err << "rollstack: no tool called \"" << options.command << "\"\n";
  return kExitFailure;
}

}  // namespace rs
