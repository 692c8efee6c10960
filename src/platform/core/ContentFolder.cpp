/*
 * Keeps one folder string, filled on first use; Set overwrites that same string, so references
 * already returned by Get see the new folder.
 */
#include "platform/core/ContentFolder.h"

#include <cstdlib>

namespace rs {

namespace {
std::string& Folder() {
  static std::string folder = [] {
    const char* env = std::getenv("ROLLSTACK_CONTENT");
    return std::string(env != nullptr && *env != '\0' ? env : "content");
  }();
  return folder;
}
}  // namespace

const std::string& ContentFolder::Get() { return Folder(); }
void ContentFolder::Set(std::string folder) { Folder() = std::move(folder); }

}  // namespace rs
