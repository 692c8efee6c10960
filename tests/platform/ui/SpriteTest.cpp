// Interface pictures: measured from their header when named, decoded when the pixels are first
// asked for, and every shipped picture decodes whole.

#include "platform/core/ContentFolder.h"
#include "platform/ui/Sprite.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rs::test {
namespace {

namespace fs = std::filesystem;

// The content folder comes from the environment when it is set there, otherwise it is looked for
// under the working directory.
std::string Shipped() {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  return root != nullptr ? root : "content";
}

// A file that cannot be opened gives an empty string, not an error, so callers check the length.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool AnyVisible(const std::vector<uint8_t>& rgba) {
  // Starts at 3 and steps by 4 to visit the alpha byte of each RGBA pixel. An empty picture counts
  // as not visible.
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 0) return true;
  }
  return false;
}

TEST(SpriteTest, EveryShippedPictureDecodesAtTheSizeItsHeaderGives) {
  ContentFolder::Set(Shipped());
  int pictures = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(Shipped()) / "ui")) {
    if (entry.path().extension() != ".png") continue;
    // Turns the path into the name that Resolve expects: ui/skins/angel.png becomes skins/angel.
    const std::string name = fs::relative(entry.path(), fs::path(Shipped()) / "ui").replace_extension().string();
    SCOPED_TRACE(name);
    const Sprite* sprite = nullptr;
    std::string error;
    ASSERT_TRUE(Sprite::Resolve(name, sprite, error)) << error;
    const std::vector<uint8_t>& pixels = sprite->Pixels();
    EXPECT_EQ(pixels.size(), static_cast<size_t>(sprite->Width()) * static_cast<size_t>(sprite->Height()) * 4);
    EXPECT_TRUE(AnyVisible(pixels)) << "it decodes as transparent";
    ++pictures;
  }
  // A lower bound, so that a wrong or nearly empty folder cannot pass by having nothing to check.
  EXPECT_GE(pictures, 13);
}

// Points the process-wide content folder at a temporary one, and back at the shipped one
// afterwards, so that cases can write their own pictures.
class SpriteFileTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directories(fs::path(dir_) / "ui");
    ContentFolder::Set(dir_);
    // Read by its full path, because the content folder now points at the temporary folder.
    picture_ = Bytes(fs::path(Shipped()) / "ui" / "skins" / "angel.png");
    ASSERT_GT(picture_.size(), 100u);
  }
  void TearDown() override {
    ContentFolder::Set(Shipped());
    TempFolderTest::TearDown();
  }
  // Sprites are shared for the whole process: each case names its own.
  std::string Write(const std::string& bytes) {
    // The counter starts again at 0 with each test, since each gets a new fixture object, so the
    // test's name is needed to keep names apart between tests.
    const std::string name = "case" + std::to_string(next_++) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is resolved.
    std::ofstream(fs::path(dir_) / "ui" / (name + ".png"), std::ios::binary) << bytes;
    return name;
  }

  std::string picture_;
  int next_ = 0;
};

TEST_F(SpriteFileTest, AFileThatIsNoPictureIsAFaultWhenNamed) {
  // A PNG starts with 8 signature bytes, then the length and type of the header chunk, 4 bytes
  // each, then width and height. Bytes 16 to 19 are thus the width, and 24 bytes are just enough
  // to measure a picture.
  std::string zeroWide = picture_.substr(0, 24);
  zeroWide.replace(16, 4, std::string(4, '\0'));
  const struct {
    std::string name;
    const char* why;
  } cases[] = {
      {"absent", "cannot open it"},
      {Write("just some text, long enough to hold a header"), "not a PNG picture"},
      {Write(picture_.substr(0, 20)), "not a PNG picture"},
      {Write(zeroWide), "its header gives the size 0 x 256"},
  };
  for (const auto& c : cases) {
    const Sprite* sprite = nullptr;
    std::string error;
    EXPECT_FALSE(Sprite::Resolve(c.name, sprite, error)) << c.name;
    // The message has to name the file as well as the reason, so that a bad name in data can be
    // traced.
    EXPECT_NE(error.find(dir_ + "/ui/" + c.name + ".png"), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST_F(SpriteFileTest, NamingMeasuresAndTheFirstDrawDecodes) {
  const std::string whole = Write(picture_);
  const std::string cut = Write(picture_.substr(0, picture_.size() / 3));
  const Sprite* sprite = nullptr;
  std::string error;
  ASSERT_TRUE(Sprite::Resolve(whole, sprite, error)) << error;
  EXPECT_EQ(sprite->Width(), 256);
  EXPECT_EQ(sprite->Height(), 256);
  const Sprite* again = nullptr;
  // The name with its extension means the same picture and must give the same object, not a second
  // copy.
  ASSERT_TRUE(Sprite::Resolve(whole + ".png", again, error));
  EXPECT_EQ(again, sprite);
  fs::remove(fs::path(dir_) / "ui" / (whole + ".png"));
  // Named before its file went: its pixels were still to be decoded, and now cannot be.
  EXPECT_EQ(sprite->Pixels().size(), 256u * 256u * 4u);
  // Pixels that cannot be decoded still come back at the measured size, so code that draws them
  // needs no special case.
  EXPECT_FALSE(AnyVisible(sprite->Pixels()));
  // A file cut short past its header is measured, then shows as transparent.
  ASSERT_TRUE(Sprite::Resolve(cut, sprite, error)) << error;
  EXPECT_EQ(sprite->Pixels().size(), 256u * 256u * 4u);
  EXPECT_FALSE(AnyVisible(sprite->Pixels()));
}

TEST_F(SpriteFileTest, PicturesMadeByCodeKeepTheirPixels) {
  // One by two pixels at 4 bytes each make the 8 bytes.
  const Sprite* made = Sprite::FromPixels("made_by_code", 1, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(made->Pixels(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace rs::test
