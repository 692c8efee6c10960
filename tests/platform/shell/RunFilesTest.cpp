/*
 * Checks that a run notices when one of its output paths would overwrite a file it has to keep, or
 * when two outputs land on one file. Each test lays out real files and links in a temporary
 * folder, registers the kept files through Protect and the written ones through Output, and reads
 * the message from FindClash, which is empty when nothing clashes. ClashOf bundles those steps for
 * a single output.
 */
#include "platform/shell/RunFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace rs {
namespace {

namespace fs = std::filesystem;

class RunFilesTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directory(dir_ + "/sub");
    std::ofstream(Path("prefs.sqlite")) << "store";
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // The clash found when `output` is the run's journal and the store is protected.
  std::string ClashOf(const std::string& output) const {
    RunFiles files;
    files.Protect("the preference store", Path("prefs.sqlite"));
    // No test creates this file, so a match with it has to come from the resolved name and not
    // from an existing file's identity.
    files.Protect("the --input script", Path("not-yet-there.jsonl"));
    files.Output("--journal", output);
    return files.FindClash();
  }

};

TEST_F(RunFilesTest, EveryWayOfNamingAKeptFileIsCaught) {
  fs::create_symlink(Path("prefs.sqlite"), Path("link-to-store"));
  // This target is relative, so it resolves from the folder the link lies in, not from the working
  // folder.
  fs::create_symlink("link-to-store", Path("link-to-link"));
  fs::create_hard_link(Path("prefs.sqlite"), Path("hard-link"));
  // Writing through a dangling link creates the file it points at.
  fs::create_symlink(Path("not-yet-there.jsonl"), Path("dangling"));
  const std::vector<std::string> sameFile{
      Path("prefs.sqlite"), Path("sub/../prefs.sqlite"), dir_ + "//./prefs.sqlite", Path("link-to-store"),
      Path("link-to-link"), Path("hard-link"),         Path("dangling"),           Path("not-yet-there.jsonl")};
  for (const std::string& output : sameFile) {
    const std::string clash = ClashOf(output);
    EXPECT_NE(clash.find("--journal \"" + output + "\" is the "), std::string::npos) << output << ": " << clash;
  }
  EXPECT_NE(ClashOf(Path("link-to-store")).find("the preference store \"" + Path("prefs.sqlite") + "\""),
            std::string::npos)
      << "the message names both files";
}

TEST_F(RunFilesTest, RelativeNamesResolveFromTheWorkingFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_ + "/sub");
  const std::string clash = ClashOf("../prefs.sqlite");
  // The working folder belongs to the whole process, so it is put back before the check and later
  // tests start where they expect to.
  fs::current_path(before);
  EXPECT_NE(clash, "");
}

TEST_F(RunFilesTest, OtherFilesAndStreamsClashWithNothing) {
  // The same base name in another folder, or the store's name as a mere prefix, is a different
  // file.
  for (const std::string& output : {Path("run.jsonl"), Path("sub/prefs.sqlite"), Path("prefs.sqlite-backup"),
                                    std::string("/dev/null")}) {
    EXPECT_EQ(ClashOf(output), "") << output;
  }
  RunFiles streams;
  streams.Output("--journal", "/dev/null");
  streams.Output("--record", "/dev/null");
  EXPECT_EQ(streams.FindClash(), "") << "a device takes any number of writers";
}

TEST_F(RunFilesTest, TwoOutputsOfOneRunMustDiffer) {
  // The target does not exist yet, so the two names can only be matched by following the link.
  fs::create_symlink(Path("run.jsonl"), Path("also-run.jsonl"));
  RunFiles files;
  files.Output("--journal", Path("run.jsonl"));
  files.Output("--record", Path("also-run.jsonl"));
  const std::string clash = files.FindClash();
  EXPECT_NE(clash.find("--record \"" + Path("also-run.jsonl") + "\" and --journal \"" + Path("run.jsonl") +
                       "\" are the same file"),
            std::string::npos)
      << clash;
}

TEST_F(RunFilesTest, ALoopOfLinksEndsTheSearch) {
  fs::create_symlink(Path("loop-b"), Path("loop-a"));
  fs::create_symlink(Path("loop-a"), Path("loop-b"));
  EXPECT_EQ(ClashOf(Path("loop-a")), "");
}

}  // namespace
}  // namespace rs
