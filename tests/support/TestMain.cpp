#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// ctest runs the cases of one binary as parallel processes: each gets a temporary folder of its
// own, so files that tests write under TempDir() never collide.
std::string MakePrivateTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rollstack-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  setenv("TEST_TMPDIR", (pattern + "/").c_str(), 1);
  setenv("TMPDIR", pattern.c_str(), 1);
  return pattern;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string tempDir = MakePrivateTempDir();
  testing::InitGoogleTest(&argc, argv);
  rs::log::Init("warn");
  const int result = RUN_ALL_TESTS();
  if (!tempDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(tempDir, ignored);
  }
  return result;
}
