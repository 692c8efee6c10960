/*
 * Derives the event file's path; a bare preferences file name gives just "events.sqlite".
 */
#include "platform/sdk/SdkOptions.h"

#include <filesystem>

namespace rs {

std::string EventsPathBeside(const std::string& preferencesPath) {
  return (std::filesystem::path(preferencesPath).parent_path() / "events.sqlite").string();
}

}  // namespace rs
